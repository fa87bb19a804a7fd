// The standard font, built from the font store embedded in the toolkit when the module loads.
#include "CFontDesc.h"
#include "kFonts2.h"

namespace Meruv {

// Built by the module's static initialiser (the resource store it reads is constant-initialised);
// destroyed when the module is unloaded.
CFontDesc gNormalFont(kFonts2, kFonts2_size, "arial.ttf", "arialbd.ttf", 12.0, wuRzAGG::LcdFontCache);
CFontDesc* const kNormalFont = &gNormalFont;

}   // namespace Meruv
