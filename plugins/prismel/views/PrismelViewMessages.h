// The view messages of the Prismel's editor, recognised by the identity of these globals.
#pragma once

namespace Prismel {

// A filter's edit style changed (the display shows the matching editor): "NotifyEditModeChanged".
extern const char* const kEditModeChanged;

}   // namespace Prismel
