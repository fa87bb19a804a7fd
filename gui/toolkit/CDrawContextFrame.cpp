// The frame's side of a drawing context: what a context made on a frame borrows from it.
#include "CDrawContext.h"

namespace Meruv {

// No frame offers its renderer yet, so a context made on a frame draws like one made without a
// frame, into a buffer of its own. The frame fills the parts in here (its rectangle from
// getViewSize, the top-left of its platform frame's size, its renderer and its back buffer).
bool CDrawContext::getFrameParts(CFrame*, FrameParts&)
{
    return false;
}

}   // namespace Meruv
