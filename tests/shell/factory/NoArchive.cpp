// The preset writer runs before the test archive exists (it fills it): an empty archive stands in.
#include "BundleArchive.h"

const char kResource[] = "";
const long kResource_size = 0;
