// Everything of the vector library that our code calls.
#pragma once

#include "ippcore.h"
#include "ipps.h"
