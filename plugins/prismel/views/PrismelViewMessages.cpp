// The Prismel's view messages.
#include "PrismelViewMessages.h"

namespace Prismel {

const char* const kEditModeChanged = "NotifyEditModeChanged";

}   // namespace Prismel
