// One file type offered by the file dialog: a description, extensions and platform type codes.
#pragma once

#include "qAudioString.h"

#include <vector>

namespace Meruv {

// A plain value, copied wherever it is handed on (a dialog keeps its own copies). Extensions are
// stored without a dot ("fxPreset"); only they reach the platform dialog, the description and
// the type codes are kept for callers that show or compare them. Any thread; no shared state.
class CMeruvineFileType
{
public:
    CMeruvineFileType(qAudio::String description, qAudio::String extension, qAudio::String platformType);

    // The extension at index, or an empty text when index is negative or past the end.
    qAudio::String getExtension(int index) const;
    std::vector<qAudio::String> getExtensionList() const { return mExtensions; }
    const qAudio::String& getDescription() const { return mDescription; }
    const std::vector<qAudio::String>& getPlatformTypes() const { return mPlatformTypes; }

private:
    qAudio::String mDescription;
    std::vector<qAudio::String> mExtensions;
    std::vector<qAudio::String> mPlatformTypes;
};

}   // namespace Meruv
