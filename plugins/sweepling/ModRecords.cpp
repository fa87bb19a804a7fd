// Record factories of the modulation matrix.
#include "ModRecords.h"

#include <cstring>
#include <new>

namespace libFX {

// Builds the records a matrix registers and defines its two group names. The factories allocate
// without throwing, so callers must check for null; a record belongs to the caller until
// registration takes it over.
const char* gNoGroupName = "NO_GROUP";
const char* gModMatrixGroupName = "Mod Matrix";

namespace {
// Relies on the zero-filled record: null text leaves the field empty. A 70-character text keeps
// its first 63 characters, and the last byte is always the terminator.
void copyText(char* field, const char* text)
{
    if (text != nullptr) {
        std::strncpy(field, text, kModTextSize - 1);
    }
    field[kModTextSize - 1] = '\0';
}
}   // namespace

mod_source_t* createModSourceInfo(const char* id, const char* name, float* value, void* userData, int tag,
                                  void (*callback)(int, void*))
{
    mod_source_t* source = new (std::nothrow) mod_source_t{};
    if (source == nullptr) {
        return nullptr;
    }
    copyText(source->id, id);
    copyText(source->name, name);
    source->value = value;
    source->userData = userData;
    source->tag = tag;
    source->callback = callback;
    return source;
}

mod_target_t* createModTarget(const char* id, const char* name, float* value, void* userData, int tag,
                              void (*callback)(mod_target_t*))
{
    // Tested before allocating, so a refused target leaves nothing to free.
    if (value == nullptr) {
        return nullptr;
    }
    mod_target_t* target = new (std::nothrow) mod_target_t{};
    if (target == nullptr) {
        return nullptr;
    }
    copyText(target->id, id);
    copyText(target->name, name);
    target->value = value;
    target->userData = userData;
    target->tag = tag;
    target->callback = callback;
    return target;
}

}   // namespace libFX
