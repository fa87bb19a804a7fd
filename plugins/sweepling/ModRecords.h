// Modulation sources and targets as a modulation matrix registers them.
#pragma once

#include <cstdint>

namespace libFX {

inline constexpr int kModTextSize = 64;   // ID and name fields, NUL included

// A value the owner computes (an LFO output, an envelope level, an automation value).
struct mod_source_t
{
    char id[kModTextSize];                          // stored in matrix records; at most 63 characters
    char name[kModTextSize];                        // shown in menus
    float* value;                                   // not owned; none: the source contributes nothing
    void* userData;                                 // handed to the callback
    int32_t tag;                                    // the owner's number; the matrix does not read it
    void (*callback)(int frames, void* userData);   // start of each processing step while in use
};

// A value the matrix writes (the summed modulation of one parameter) and the owner reads back.
struct mod_target_t
{
    char id[kModTextSize];
    char name[kModTextSize];
    int32_t tag;
    float* value;   // not owned, never none
    void* userData;
    void (*callback)(mod_target_t* target);   // end of each processing step while in use, and on release
};

// Zero-filled records with the texts cut to 63 characters; none when memory runs out. A target
// also needs a value pointer.
mod_source_t* createModSourceInfo(const char* id, const char* name, float* value, void* userData, int tag,
                                  void (*callback)(int, void*));
mod_target_t* createModTarget(const char* id, const char* name, float* value, void* userData, int tag,
                              void (*callback)(mod_target_t*));

// Group names: records registered without a group, and the matrix's own slot-strength targets.
extern const char* gNoGroupName;
extern const char* gModMatrixGroupName;

}   // namespace libFX
