// Lookups on the recorded description.
#include "AaxRecords.h"

#include <algorithm>

namespace TarsisAaxHost {

// Searches a component's recorded properties and fields one by one, and gives a fixed answer when
// nothing matches.
int32_t ComponentRecord::property(AAX_EProperty number, int32_t fallback) const
{
    // Runs backwards so that the later of two entries wins: with 1 and then 2 set for one number,
    // the answer is 2.
    for (auto it = properties.rbegin(); it != properties.rend(); ++it) {
        if (it->first == number) {
            return it->second;
        }
    }
    return fallback;
}

bool ComponentRecord::hasProperty(AAX_EProperty number) const
{
    return std::any_of(properties.begin(), properties.end(),
                       [number](const auto& property) { return property.first == number; });
}

const FieldDeclaration* ComponentRecord::field(AAX_CFieldIndex index) const
{
    for (const FieldDeclaration& declaration : fields) {
        if (declaration.index == index) {
            return &declaration;
        }
    }
    return nullptr;
}

int32_t ComponentRecord::maxFieldIndex() const
{
    // Starting at -1 lets callers size a table as highest + 1, which is 0 without fields.
    int32_t highest = -1;
    for (const FieldDeclaration& declaration : fields) {
        highest = std::max(highest, declaration.index);
    }
    return highest;
}

}   // namespace TarsisAaxHost
