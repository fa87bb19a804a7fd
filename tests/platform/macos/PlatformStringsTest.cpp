// UTF-8 checks and web-address checks.
#include "PlatformStrings.h"
#include "ExternalOpener.h"

#include <gtest/gtest.h>

// Tables of sample texts go through isValidUTF8 and isWebAddress, and SCOPED_TRACE names the row
// that fails. Both functions accept null and answer false, but they differ on empty text, which is
// valid UTF-8 and not a web address.
TEST(PlatformStringsTest, RecognisesWellFormedUTF8)
{
    struct Case
    {
        const char* text;
        bool isValid;
    };
    // Well-placed lead and continuation bytes are not enough: a character must also use its
    // shortest form and be a permitted code point.
    const Case cases[] = {
        {"", true},
        {"Quarvo Bexel 2", true},
        {"M\xC3\xBCnchen \xE2\x82\xAC \xF0\x9F\x8E\xB5", true},   // two, three and four bytes
        {"\xC3", false},                                          // cut short
        {"\xC0\xAF", false},                                      // overlong "/"
        {"\xE0\x80\xAF", false},                                  // overlong, three bytes
        {"\xED\xA0\x80", false},                                  // surrogate
        {"\xF4\x90\x80\x80", false},                              // above U+10FFFF
        {"\xFF", false},
        {"a\x80z", false},   // stray continuation byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MacOS::isValidUTF8(c.text), c.isValid);
    }
    EXPECT_FALSE(MacOS::isValidUTF8(nullptr));
}

TEST(PlatformStringsTest, WebAddressesAreHttpOrHttpsWithAHost)
{
    struct Case
    {
        const char* text;
        bool isWeb;
    };
    const Case cases[] = {
        {"https://example.com/update?v=1.0.9", true},
        {"HTTP://Example.com", true},
        {"http://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nx", false},
        {"/home/user/Presets", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MacOS::isWebAddress(c.text), c.isWeb);
    }
    EXPECT_FALSE(MacOS::isWebAddress(nullptr));
}
