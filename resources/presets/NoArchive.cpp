// The preset writer runs before the bundle's archive exists (it fills it): an empty one stands in.
#include "BundleArchive.h"

const char kResource[] = "";
const long kResource_size = 0;
