// Units and program lists: IUnitInfo, IUnitHandler, IProgramListData and their records.
#pragma once

#include "Vst3Component.h"
#include "Vst3EditController.h"

namespace Steinberg {

// Fixes the binary contract through which a host browses units and program lists, moves program
// data through streams and asks which parameter a MIDI controller drives. IUnitInfo,
// IProgramListData and IMidiMapping are called by the host, while notifications travel the other
// way through IUnitHandler. Programs are addressed by a list id plus an index. Host and plug-in
// are built separately, so record layouts, the order of the virtual methods and the interface ids
// must all stay as they are.
class IBStream;

namespace Vst {

using ProgramListID = int32;
using CtrlNumber = int16;

struct UnitInfo
{
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    // kNoProgramListId (-1) when the unit has no program list.
    ProgramListID programListId;
};
// Two 4-byte ids put name at 8; its 256 bytes end at 264, where programListId brings the size to
// 268.
static_assert(sizeof(UnitInfo) == 268 && offsetof(UnitInfo, name) == 8);
static_assert(offsetof(UnitInfo, programListId) == 264);

struct ProgramListInfo
{
    ProgramListID id;
    String128 name;
    int32 programCount;
};
static_assert(sizeof(ProgramListInfo) == 264 && offsetof(ProgramListInfo, programCount) == 260);

// Main thread.
class IUnitInfo : public FUnknown
{
public:
    // Calls go by position in the virtual table, after FUnknown's three methods: inserting or
    // reordering a method here would make hosts call the wrong one.
    virtual int32 PLUGIN_API getUnitCount() = 0;
    virtual tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 PLUGIN_API getProgramListCount() = 0;
    virtual tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    // As a parameter, String128 is a pointer to the caller's array, so the text is written in
    // place and must fit it, terminator included.
    virtual tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
    virtual tresult PLUGIN_API getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                              String128 attributeValue) = 0;
    virtual tresult PLUGIN_API hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult PLUGIN_API getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                                   String128 name) = 0;
    virtual UnitID PLUGIN_API getSelectedUnit() = 0;
    virtual tresult PLUGIN_API selectUnit(UnitID unitId) = 0;
    virtual tresult PLUGIN_API getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                            UnitID& unitId) = 0;
    virtual tresult PLUGIN_API setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;

    // The first word is stored as the bytes 3D 4B D6 B5, and queryInterface compares all sixteen.
    TARSIS_VST3_IID(IUnitInfo, 0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
};

// Main thread. The host's side: asked for through the component handler.
class IUnitHandler : public FUnknown
{
public:
    virtual tresult PLUGIN_API notifyUnitSelection(UnitID unitId) = 0;
    virtual tresult PLUGIN_API notifyProgramListChange(ProgramListID listId, int32 programIndex) = 0;

    TARSIS_VST3_IID(IUnitHandler, 0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
};

// Main thread.
class IProgramListData : public FUnknown
{
public:
    virtual tresult PLUGIN_API programDataSupported(ProgramListID listId) = 0;
    // ProgramListID is a plain int32 alias, so the compiler accepts listId and programIndex in
    // swapped order.
    virtual tresult PLUGIN_API getProgramData(ProgramListID listId, int32 programIndex, IBStream* data) = 0;
    virtual tresult PLUGIN_API setProgramData(ProgramListID listId, int32 programIndex, IBStream* data) = 0;

    TARSIS_VST3_IID(IProgramListData, 0x8683B01F, 0x7B354F70, 0xA2651DEC, 0x353AF4FF);
};

// Main thread. Which parameter stands for a MIDI controller.
class IMidiMapping : public FUnknown
{
public:
    virtual tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                           CtrlNumber midiControllerNumber, ParamID& id) = 0;

    TARSIS_VST3_IID(IMidiMapping, 0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
};

}   // namespace Vst
}   // namespace Steinberg
