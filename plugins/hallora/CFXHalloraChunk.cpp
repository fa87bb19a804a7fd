// Hallora effect chunk: the parameters and the send mode in one settings blob; stored-ID conversion.
#include "CFXHallora.h"

namespace Hallora {

namespace {
// The chunk holds "PP_DATA" (the parameters) and this entry; saved projects know them by name.
constexpr const char* kSendModeEntry = "SEND_MODE";
}   // namespace

void CFXHallora::getDataChunk(char** out, long& length)
{
    startEffectChunk(mSettingStore);
    mSettingStore.addInt32(kSendModeEntry, static_cast<int32_t>(mSendMode.getCurrentValue()));
    mSettingStore.getSettings(out, length);
}

void CFXHallora::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    CFlagScope loading(mLoading);
    const bool isPresetLoad = isPresetLoading();
    if (!isPresetLoad) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    if (parameters) {
        // Older chunks lack these two rows: they come back at their defaults, in presets too.
        for (int row : {kWetGain, kModType}) {
            if (Tarsis::ParameterProperty* parameter = mPropertyManager.getPropertyByID(row)) {
                parameter->setValueToDefault();
            }
        }
        CHalloraIDConverter converter(mFirstSlot, mSecondSlot, isPresetLoad);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    mPropertyManager.endSetProgram();
    // Presets never touch the send mode; host states bring it back.
    if (!isPresetLoad && mSettingStore.checkSetting(kSendModeEntry)) {
        // The Mix just loaded is the one to return to when send mode ends.
        if (mMixProperty) {
            mSavedMix = mMixProperty->getCurrentValue();
        }
        mSendMode.setValue(static_cast<float>(mSettingStore.getInt32(kSendModeEntry)));
    }
}

}   // namespace Hallora
