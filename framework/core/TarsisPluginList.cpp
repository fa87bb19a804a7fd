// TarsisPluginList: an owning array of description copies that grows by five.
#include "TarsisPluginList.h"

namespace Tarsis {

namespace {

// Stores heap copies of descriptions behind an array of pointers, both owned by the list. Copying
// goes through push, so each list has its own objects.
constexpr int32_t kGrowBy = 5;

}   // namespace

TarsisPluginList::TarsisPluginList() : mItems(new TarsisFX_Description*[kGrowBy]()), mCapacity(kGrowBy)
{}

TarsisPluginList::~TarsisPluginList()
{
    releaseAll();
}

// The delegated constructor sets up a valid empty array first, which the assignment then releases
// and replaces.
TarsisPluginList::TarsisPluginList(const TarsisPluginList& other) : TarsisPluginList()
{
    *this = other;
}

TarsisPluginList& TarsisPluginList::operator=(const TarsisPluginList& other)
{
    // Without this check, self-assignment would delete the entries before copying them.
    if (this == &other) {
        return *this;
    }
    releaseAll();
    mItems = new TarsisFX_Description*[kGrowBy]();
    mCapacity = kGrowBy;
    for (int i = 0; i < other.mCount; ++i) {
        push(*other.mItems[i]);
    }
    return *this;
}

void TarsisPluginList::push(const TarsisFX_Description& description)
{
    if (mCount == mCapacity) {
        // The sixth push moves five pointers into a ten-slot array; the descriptions themselves
        // keep their addresses.
        auto** grown = new TarsisFX_Description*[mCapacity + kGrowBy]();
        for (int i = 0; i < mCount; ++i) {
            grown[i] = mItems[i];
        }
        delete[] mItems;
        mItems = grown;
        mCapacity += kGrowBy;
    }
    mItems[mCount++] = new TarsisFX_Description(description);
}

void TarsisPluginList::releaseAll()
{
    for (int i = 0; i < mCount; ++i) {
        delete mItems[i];
    }
    delete[] mItems;
    mItems = nullptr;
    mCount = 0;
    mCapacity = 0;
}

}   // namespace Tarsis
