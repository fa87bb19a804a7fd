// The shared body of every product's Audio Unit component entry.
#include "TarsisAUEntry.h"

#include "TarsisAU.h"

#include <memory>
#include <new>

// Turns component calls into adapter calls: opening hands a new unit to its component instance,
// and later selectors get that stored pointer back for the SDK's dispatcher.
int __AU__pluginID = 0;

OSStatus TarsisAUComponentEntry(ComponentParameters* params, void* storage)
{
    __AU__pluginID = 0;
    try {
        if (params == nullptr) {
            return kAudioUnitErr_InvalidParameter;
        }
        if (params->what == kComponentOpenSelect) {
            auto instance = reinterpret_cast<ComponentInstance>(params->params[0]);
            if (instance == nullptr) {
                return kAudioUnitErr_InvalidParameter;
            }
            // The smart pointer keeps the unit until its storage is set, so a throw from
            // PostConstructor frees it.
            auto unit = std::make_unique<Tarsis::TarsisAU>(instance);
            unit->PostConstructor();
            SetComponentInstanceStorage(instance, static_cast<ComponentBase*>(unit.release()));
            return noErr;
        }
        // Storage holds a ComponentBase pointer, so it must be read back as that type before the
        // downcast.
        auto* base = static_cast<ComponentBase*>(storage);
        return MusicDeviceBase::ComponentEntryDispatch(params, static_cast<MusicDeviceBase*>(base));
    } catch (const std::bad_alloc&) {
        return memFullErr;
    } catch (int error) {
        return error;
    } catch (short error) {
        return error;
    } catch (...) {
        return -1;
    }
}
