// UTF-8 checks.
#include "PlatformStrings.h"

namespace MacOS {

// Each lead byte tells how many continuation bytes must follow; their payload bits build the code
// point, which is then checked for range. An empty string passes.
bool isValidUTF8(const char* text)
{
    if (!text)
        return false;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    while (*at) {
        const unsigned char lead = *at++;
        if (lead < 0x80)
            continue;
        int followers;
        unsigned codePoint;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            followers = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            followers = 2;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            followers = 3;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        for (int i = 0; i < followers; ++i, ++at) {
            if ((*at & 0xC0) != 0x80)
                return false;   // also stops at the terminating NUL
            codePoint = (codePoint << 6) | (*at & 0x3F);
        }
        // Indexed by the follower count. For example, E0 80 AF decodes to 0x2F, below the 0x800
        // that two followers require, so it is refused.
        const unsigned smallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[followers] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
    }
    return true;
}

}   // namespace MacOS
