// The reference-counted base of every toolkit object (views, bitmaps, fonts, drawing contexts).
#pragma once

#include "IMessageResponder.h"

namespace Meruv {

// Ownership: new gives an object with count 1 that belongs to its creator. Whoever keeps a pointer
// it did not create calls remember() and later forget(); the creator's own reference also ends with
// forget(), never with delete. The forget() that takes the count to 0 deletes the object, and no
// call may touch it afterwards. remember() and forget() are safe on any thread; everything else of a
// toolkit object runs on the main thread.
class CBaseObject : public IMessageResponder
{
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) : CBaseObject() {}   // a copy starts with its own count of 1
    CBaseObject& operator=(const CBaseObject&) { return *this; }

    // Ignores the message; answers 0.
    int64_t notify(CBaseObject* sender, const char* message) override;

    virtual ~CBaseObject() = default;

    // Drops one reference; the last one deletes the object.
    virtual void forget();
    // Takes one reference; answers the count before it.
    virtual int remember();

    int getNbReference() const { return mReferenceCount; }

private:
    volatile int mReferenceCount = 1;
};

}   // namespace Meruv
