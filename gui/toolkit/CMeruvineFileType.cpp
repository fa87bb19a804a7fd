// A file type of the file dialog.
#include "CMeruvineFileType.h"

#include <utility>

namespace Meruv {

// Builds a file type with one extension and one platform type code, both moved out of by-value
// arguments, and looks extensions up by position.
CMeruvineFileType::CMeruvineFileType(qAudio::String description, qAudio::String extension,
                                     qAudio::String platformType)
    : mDescription(std::move(description)), mExtensions{std::move(extension)}, mPlatformTypes{
                                                                                   std::move(platformType)}
{}

qAudio::String CMeruvineFileType::getExtension(int index) const
{
    // The sign is tested before the cast, so the unsigned comparison never sees a negative index.
    if (index < 0 || static_cast<size_t>(index) >= mExtensions.size()) {
        return qAudio::String();
    }
    return mExtensions[static_cast<size_t>(index)];
}

}   // namespace Meruv
