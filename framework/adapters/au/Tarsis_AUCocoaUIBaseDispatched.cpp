// Tarsis_AUCocoaUIBaseDispatched: view creation, class look-up and bundle look-up.
#include "Tarsis_AUCocoaUIBaseDispatched.h"

#include "TarsisAU.h"
#include "Tarsis_AU_NSVIEW_Dispatched.h"

#include <dlfcn.h>

#include <cstring>

// Leads a host from a class name and a bundle to an editor view. TarsisAUView_instantiateClass
// turns the name into a factory, whose uiViewForAudioUnit asks the unit for its plug-in instance
// and builds the view around it. The bundle look-up works on a library path such as
// GetImageNameForViewClass returns. The functions share no mutable state and report failure as
// null or an empty string.
Tarsis_AU_NSVIEW_Dispatched* Tarsis_AUCocoaUIBaseDispatched::uiViewForAudioUnit(AudioUnit unit,
                                                                                double preferredWidth,
                                                                                double preferredHeight)
{
    Tarsis::TarsisOS* plugin = nullptr;
    UInt32 size = sizeof(plugin);
    // size goes in as the room available and comes back as the bytes written; any other count
    // means plugin does not hold a whole pointer.
    if (unit == nullptr ||
        AudioUnitGetProperty(unit, Tarsis::TarsisAU::kPropertyPluginInstance, kAudioUnitScope_Global, 1,
                             &plugin, &size) != noErr ||
        size != sizeof(plugin)) {
        return nullptr;
    }
    return new Tarsis_AU_NSVIEW_Dispatched(plugin, unit, preferredWidth, preferredHeight);
}

Tarsis_AUCocoaUIBaseDispatched* TarsisAUView_instantiateClass(const char* className)
{
    if (className == nullptr || std::strcmp(className, Tarsis_AUCocoaUIBaseDispatched::kClassName) != 0) {
        return nullptr;
    }
    return new Tarsis_AUCocoaUIBaseDispatched();
}

CFStringRef TarsisAUView_getClassName()
{
    return CFStringCreateWithCString(kCFAllocatorDefault, Tarsis_AUCocoaUIBaseDispatched::kClassName,
                                     kCFStringEncodingUTF8);
}

std::string GetImageNameForViewClass()
{
    // The image that holds the class's code: the library this function was loaded from.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&TarsisAUView_instantiateClass), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}

CFURLRef GetBundleFromExecutable(const std::string& path)
{
    std::string folder = path;
    // Each pass drops one component: /p/A.component/Contents/x/A.so becomes /p/A.component after
    // three. Running out of slashes means the path is too short.
    for (int i = 0; i < 3; ++i) {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos) {
            return nullptr;
        }
        folder.erase(slash);
    }
    // A path such as /a/b/c shrinks to nothing, which names no bundle.
    if (folder.empty()) {
        return nullptr;
    }
    return CFURLCreateFromFileSystemRepresentation(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(folder.data()), CFIndex(folder.size()), true);
}
