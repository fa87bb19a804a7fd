// The sample's reference count and the digest of its file name.
#include "ISample.h"

#include "qAudioString.h"

namespace libFX {

void ISample::addRef()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    ++mReferences;
}

int ISample::releaseRef()
{
    bool isLast = false;
    {
        Core::Threads::ScopedCriticalSection hold(mLock);
        isLast = mReferences-- == 1;
    }
    if (isLast) {
        delete this;
        return 1;
    }
    return 0;
}

void ISample::setOriginalFileName(const char* name)
{
    mFileName = name ? name : "";
    qAudio::String(mFileName).getMD5(reinterpret_cast<char*>(mFileNameDigest));
}

}   // namespace libFX
