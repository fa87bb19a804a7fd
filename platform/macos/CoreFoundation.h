// The platform values the framework stores in property lists and hands to hosts.
#pragma once

#include "CFBase.h"
#include "CFData.h"
#include "CFDictionary.h"
#include "CFNumber.h"
#include "CFString.h"
#include "CFURL.h"
