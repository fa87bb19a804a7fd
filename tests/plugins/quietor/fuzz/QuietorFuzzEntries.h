// The entries of the Quietor effect chunk that its fuzzer feeds and its seed writer writes.
#pragma once

namespace QuietorFuzz {

const char* const kEntries[] = {"DECLICK", "PP_DATA"};

}   // namespace QuietorFuzz
