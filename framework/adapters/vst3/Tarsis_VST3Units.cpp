// Tarsis_VST3: units and program lists (IUnitInfo, IProgramListData) and MIDI mapping.
#include "Tarsis_VST3.h"

#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Tells the host about units, the program list and the parameters behind MIDI controllers, mostly
// from mUnits, mDescription and mControllerTags; program names come from the plug-in itself.
// Programs form at most one list, known by the ID kProgramChangeTag, which getProgramListInfo
// hands out and getProgramName requires back. Pitch names and bus-to-unit lookups are refused with
// kResultFalse.
int32 PLUGIN_API Tarsis_VST3::getUnitCount()
{
    return static_cast<int32>(mUnits.size());
}

tresult PLUGIN_API Tarsis_VST3::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    // The index is checked before the entry is read, and an empty entry is refused because the
    // next step dereferences it.
    if (unitIndex < 0 || unitIndex >= getUnitCount() || !mUnits[static_cast<std::size_t>(unitIndex)]) {
        return kResultFalse;
    }
    info = mUnits[static_cast<std::size_t>(unitIndex)]->getInfo();
    return kResultOk;
}

int32 PLUGIN_API Tarsis_VST3::getProgramListCount()
{
    // A plug-in with a single program has nothing to choose from, so it reports no list;
    // getProgramListInfo applies the same limit.
    return mDescription.numPrograms > 1 ? 1 : 0;
}

tresult PLUGIN_API Tarsis_VST3::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    if (listIndex != 0 || mDescription.numPrograms <= 1) {
        return kResultFalse;
    }
    info.id = static_cast<ProgramListID>(kProgramChangeTag);
    utf8ToString128("Presets", info.name);
    info.programCount = mDescription.numPrograms;
    return kResultOk;
}

tresult PLUGIN_API Tarsis_VST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    if (listId != static_cast<ProgramListID>(kProgramChangeTag) || mPlugin == nullptr || name == nullptr) {
        return kResultFalse;
    }
    char text[256] = {};
    mPlugin->getProgramNameIndexed(programIndex, text);
    // The buffer starts zeroed, so a plug-in that writes nothing yields an empty name with
    // kResultOk. Ending the last byte keeps the conversion inside the buffer when the name fills
    // all 256 bytes.
    text[sizeof(text) - 1] = 0;
    utf8ToString128(text, name);
    return kResultOk;
}

tresult PLUGIN_API Tarsis_VST3::getProgramInfo(ProgramListID, int32, CString attributeId,
                                               String128 attributeValue)
{
    // Only this attribute has an answer, and it is the same for every list and program, which is
    // why those arguments are unnamed.
    if (attributeId == nullptr || attributeValue == nullptr ||
        std::strcmp(attributeId, "MusicalInstrument") != 0) {
        return kResultFalse;
    }
    utf8ToString128("Musical FX|Other", attributeValue);
    return kResultOk;
}

tresult PLUGIN_API Tarsis_VST3::hasProgramPitchNames(ProgramListID, int32)
{
    return kResultFalse;
}

tresult PLUGIN_API Tarsis_VST3::getProgramPitchName(ProgramListID, int32, int16, String128)
{
    return kResultFalse;
}

UnitID PLUGIN_API Tarsis_VST3::getSelectedUnit()
{
    return mSelectedUnit;
}

tresult PLUGIN_API Tarsis_VST3::selectUnit(UnitID unitId)
{
    mSelectedUnit = unitId;
    return unitId == kRootUnitId ? kResultOk : kResultFalse;
}

tresult PLUGIN_API Tarsis_VST3::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&)
{
    return kResultFalse;
}

tresult PLUGIN_API Tarsis_VST3::setUnitProgramData(int32, int32, IBStream*)
{
    return kResultFalse;
}

tresult PLUGIN_API Tarsis_VST3::programDataSupported(ProgramListID)
{
    return kResultOk;
}

tresult PLUGIN_API Tarsis_VST3::getProgramData(ProgramListID, int32, IBStream*)
{
    return kResultFalse;
}

tresult PLUGIN_API Tarsis_VST3::setProgramData(ProgramListID, int32, IBStream*)
{
    return kResultFalse;
}

tresult PLUGIN_API Tarsis_VST3::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                            CtrlNumber controller, ParamID& tag)
{
    if (mDescription.pluginType == Tarsis::kPluginTypeEffect || busIndex != 0 || controller < 0 ||
        controller >= kControllerCount || channel < 0 || channel > 15) {
        return kResultFalse;
    }
    // The table holds one run of kControllerCount tags per channel: channel 2, controller 7 is at
    // 2 * kControllerCount + 7. The checks above keep the index between 0 and 16 *
    // kControllerCount - 1.
    tag = static_cast<ParamID>(mControllerTags[channel * kControllerCount + controller]);
    return kResultOk;
}
