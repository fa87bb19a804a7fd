// Spreadmix effect chunk: the parameters in one settings blob, and the conversion of stored IDs.
#include "CFXSpreadmix.h"

namespace Spreadmix {

const char* CFXSpreadmix::CSpreadmixConverter::convertID(const char* storedID)
{
    return withoutSlotPrefix(CInserFXPPIDConverter::convertID(storedID));
}

void CFXSpreadmix::getDataChunk(char** out, long& length)
{
    writeParameterChunk(mSettingStore, out, length);
}

void CFXSpreadmix::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    const bool isPresetLoad = isPresetLoading();
    if (!isPresetLoad) {
        mPropertyManager.beginSetProgram();
        mPropertyManager.setAllParamsToDefault();
    }
    mIsLoadingChunk = true;
    updateFrequencyLimits();
    unMuteAll();
    if (parameters != nullptr) {
        CSpreadmixConverter converter(mFirstSlot, mSecondSlot, isPresetLoad);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    mPropertyManager.endSetProgram();
    mIsLoadingChunk = false;
    updateFrequencyLimits();
    // No reset here: the engine glides to the loaded values.
}

}   // namespace Spreadmix
