// Reference counting for the objects the loop reader hands around, and the stream interface on it.
#pragma once

#include <atomic>

namespace libFX {

// Starts with one reference. releaseRef deletes the object when the count falls to 0 or below, so
// an object made with new is released, never deleted; one on the stack stays balanced (each addRef
// has its releaseRef) and is never released to 0. Any thread: the count is atomic.
class CReference
{
public:
    CReference() = default;
    virtual ~CReference() = default;

    CReference(const CReference&) = delete;
    CReference& operator=(const CReference&) = delete;

    virtual void addRef();
    // 1 when this call deleted the object, else 0.
    virtual int releaseRef();

    int getReferenceCount() const { return mReferences.load(); }

private:
    std::atomic<int> mReferences{1};
};

// A readable, seekable byte source.
class IDataStream : public CReference
{
public:
    enum CMethode : int
    {
        kFromStart = 0,
        kFromCurrent = 1,
        kBackFromEnd = 2,
    };

    // Copies up to length bytes into data; answers the count copied (0 at the end).
    virtual int read(void* data, int length) = 0;
    // Moves the position; answers the new one, or -1 for an unknown method.
    virtual long long seek(long long offset, CMethode method) = 0;
    virtual bool eof() = 0;
};

}   // namespace libFX
