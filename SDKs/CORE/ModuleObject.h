// A module-wide object made on first use and freed when the module is unloaded.
#pragma once

#include <atomic>

namespace Core {

// Declare one at namespace scope in the file that owns the object. get() makes it on first use
// (two first calls on two threads keep one). When the library is unloaded (or the process ends),
// static destruction calls release(object): answering true frees it. Answer false while anything
// may still use it (other globals may be destroyed later, in any order); it then stays, and a later
// existing() still finds it. After a release existing() answers null and get() makes a new one.
template <class T> class CModuleObject
{
public:
    using Release = bool (*)(T& object);

    constexpr explicit CModuleObject(Release release) : mRelease(release) {}
    ~CModuleObject()
    {
        T* object = mObject.load();
        if (object != nullptr && mRelease(*object)) {
            mObject.store(nullptr);
            delete object;
        }
    }

    CModuleObject(const CModuleObject&) = delete;
    CModuleObject& operator=(const CModuleObject&) = delete;

    T& get()
    {
        T* object = mObject.load();
        if (object == nullptr) {
            auto* made = new T;
            if (mObject.compare_exchange_strong(object, made)) {
                object = made;
            } else {
                delete made;
            }
        }
        return *object;
    }

    T* existing() const { return mObject.load(); }

private:
    std::atomic<T*> mObject{nullptr};
    Release mRelease;
};

}   // namespace Core
