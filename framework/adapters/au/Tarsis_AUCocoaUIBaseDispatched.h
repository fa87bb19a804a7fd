// The Audio Unit's view factory and the look-ups that lead a host to it.
#pragma once

#include "AUComponent.h"
#include "CFString.h"
#include "CFURL.h"

#include <string>

class Tarsis_AU_NSVIEW_Dispatched;

// The class a host instantiates by the name the unit's Cocoa UI property gives. Stateless.
// Main thread.
class Tarsis_AUCocoaUIBaseDispatched
{
public:
    static constexpr const char* kClassName = "Tarsis_AUCocoaUIBaseDispatched";

    unsigned interfaceVersion() const { return 0; }
    const char* description() const { return "Plug-In Editor"; }
    // A new view for unit (the caller owns it), or null when the unit does not answer its
    // plug-in (custom property 70001): the host then shows its generic view.
    Tarsis_AU_NSVIEW_Dispatched* uiViewForAudioUnit(AudioUnit unit, double preferredWidth,
                                                    double preferredHeight);
};

// Linux's counterpart of the class runtime's look-up by name: a new factory when className names
// this bundle's factory class, else null (the caller deletes it).
Tarsis_AUCocoaUIBaseDispatched* TarsisAUView_instantiateClass(const char* className);

// The factory's class name as the Cocoa UI property hands it to the host (the caller releases it).
CFStringRef TarsisAUView_getClassName();
// The file path of the loaded library that defines the factory class ("" when unknown).
std::string GetImageNameForViewClass();
// The bundle folder three path components above the library (<bundle>/Contents/<arch>/<file>),
// as a folder URL (the caller releases it); null when the path is too short.
CFURLRef GetBundleFromExecutable(const std::string& path);
