// The FreeType outline decomposition of Debian's libaggfontfreetype. No installed header declares it;
// the library instantiates it for 32-bit integer paths with 6 fractional bits, the only form used here.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "agg_trans_affine.h"

namespace agg {

template <class PathStorage>
bool decompose_ft_outline(const FT_Outline& outline, bool flip_y, const trans_affine& mtx, PathStorage& path);

}   // namespace agg
