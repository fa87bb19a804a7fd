// Font descriptions built from an embedded resource archive.
#include "CFontDesc.h"

#include <cstring>
#include <new>

#include "ResourceAccess.h"

namespace Meruv {

// Copies the regular and bold faces out of a resource archive into heap memory, so the archive can
// be closed before the constructor ends. getFont and getName then select one of the two entries by
// the current style.
CFontDesc::CFontDesc(const char* archive, long archiveSize, const char* regularName, const char* boldName,
                     const double& size, wuRzAGG::FontCacheType cacheType)
    : mSize(size), mCacheType(cacheType)
{
    SetResourcePtr(archive, archiveSize);
    // The regular entry's flag says that the face was loaded.
    mRegular.shared = copyFace(regularName, mRegular);
    // The null test on regularName comes before strcmp, which needs two strings; a bold name
    // without a regular one is still loaded.
    if (boldName != nullptr && (regularName == nullptr || std::strcmp(boldName, regularName) != 0)) {
        copyFace(boldName, mBold);
        mBold.shared = false;
    } else {
        mBold = mRegular;
        mBold.shared = true;
    }
    FreeResources();
}

CFontDesc::~CFontDesc()
{
    // The bold bytes go first, and only when they are a separate block, so a shared face is freed
    // once.
    if (mBold.data != nullptr && !mBold.shared && mBold.data != mRegular.data)
        delete[] mBold.data;
    delete[] mRegular.data;
    mRegular = FaceEntry();
    mBold = FaceEntry();
}

bool CFontDesc::copyFace(const char* name, FaceEntry& entry)
{
    unsigned long length = 0;
    char* resource = GetResource(name, length);
    if (resource == nullptr)
        return false;
    char* copy = new (std::nothrow) char[length];
    if (copy != nullptr) {
        std::memcpy(copy, resource, length);
        entry.data = copy;
        entry.length = (long long)length;
        // Only the pointer is kept, so the name's characters must outlive the description.
        entry.name = name;
    }
    closeResource(resource);
    return copy != nullptr;
}

void CFontDesc::getFont(const char*& data, long& length) const
{
    const FaceEntry& entry = mStyle == 1 ? mBold : mRegular;
    data = entry.data;
    length = long(entry.length);
}

const char* CFontDesc::getName() const
{
    return mStyle == 1 ? mBold.name : mRegular.name;
}

}   // namespace Meruv
