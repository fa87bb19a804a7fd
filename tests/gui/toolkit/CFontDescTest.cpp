// Font descriptions: the standard font from the toolkit's font store, and descriptions built from
// an archive of their own.
#include "CFontDesc.h"
#include "kToolkitTestFonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Meruv {
namespace {

// Reads the whole file in binary mode so that no byte is translated. A file that cannot be opened
// gives an empty vector rather than an error, which is why the callers check for emptiness.
std::vector<char> fileBytes(const char* name)
{
    std::ifstream file(std::string(TARSIS_FONT_DIR) + "/" + name, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The null and length checks come first, so memcmp runs only when both sides hold the same number
// of bytes. A negative length turns into a huge size_t and fails the comparison.
bool holds(const char* data, long length, const std::vector<char>& expected)
{
    return data != nullptr && size_t(length) == expected.size() &&
           std::memcmp(data, expected.data(), length) == 0;
}

TEST(CFontDescTest, StandardFontHoldsLiberationSansUnderTheStoreNames)
{
    const std::vector<char> regular = fileBytes("LiberationSans-Regular.ttf");
    const std::vector<char> bold = fileBytes("LiberationSans-Bold.ttf");
    // An empty expectation would make the byte comparisons below meaningless, so the test stops
    // here if a font file is missing.
    ASSERT_FALSE(regular.empty());
    ASSERT_FALSE(bold.empty());

    EXPECT_EQ(kNormalFont, &gNormalFont);
    EXPECT_EQ(kNormalFont->getSize(), 12.0);
    EXPECT_EQ(kNormalFont->getCacheType(), wuRzAGG::LcdFontCache);
    struct Case
    {
        long style;
        const char* name;
        const std::vector<char>* bytes;
    };
    // Of the three styles only 1 selects the bold face; style 2 gets the regular one, name
    // included.
    const Case cases[] = {{0, "arial.ttf", &regular}, {1, "arialbd.ttf", &bold}, {2, "arial.ttf", &regular}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        kNormalFont->setStyle(c.style);
        // The outputs start at null and zero for each style, so a call that left them untouched
        // could not pass on the previous result.
        const char* data = nullptr;
        long length = 0;
        kNormalFont->getFont(data, length);
        EXPECT_STREQ(kNormalFont->getName(), c.name);
        EXPECT_TRUE(holds(data, length, *c.bytes));
    }
    // The font is a global shared with the other tests in the process, so the style changed in the
    // loop is put back.
    kNormalFont->setStyle(0);
    EXPECT_FALSE(kNormalFont->getBoldFace().shared);
}

TEST(CFontDescTest, BuiltFromAnArchive)
{
    const std::vector<char> regular = fileBytes("LiberationSans-Regular.ttf");
    const std::vector<char> bold = fileBytes("LiberationSans-Bold.ttf");
    struct Case
    {
        const char* what;
        const char* regularName;
        const char* boldName;
        const std::vector<char>* regularBytes;   // null: the entry stays empty
        const std::vector<char>* boldBytes;
        bool boldShared;
    };
    // Sharing follows from the names, not from what the archive holds: with no bold name, or the
    // same name twice, bold shares the regular face. A bold name that is not found gives an empty
    // face of its own, with no fallback to regular.
    const Case cases[] = {
        {"two faces", "Regular.ttf", "Bold.ttf", &regular, &bold, false},
        {"no bold name: bold shares regular", "Regular.ttf", nullptr, &regular, &regular, true},
        {"same name twice: loaded once", "Regular.ttf", "Regular.ttf", &regular, &regular, true},
        {"regular missing", "Missing.ttf", "Bold.ttf", nullptr, &bold, false},
        {"bold missing", "Regular.ttf", "Missing.ttf", &regular, nullptr, false},
        {"nothing there", "Missing.ttf", nullptr, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double size = 9.0;
        CFontDesc* font = new CFontDesc(kToolkitTestFonts, kToolkitTestFonts_size, c.regularName, c.boldName,
                                        size, wuRzAGG::GrayFontCache);
        EXPECT_EQ(font->getNbReference(), 1);
        EXPECT_EQ(font->getSize(), 9.0);
        EXPECT_EQ(font->getStyle(), 0);
        EXPECT_EQ(font->getCacheType(), wuRzAGG::GrayFontCache);
        EXPECT_EQ(font->getBoldFace().shared, c.boldShared);
        for (long style : {0L, 1L}) {
            const std::vector<char>* expected = style == 1 ? c.boldBytes : c.regularBytes;
            font->setStyle(style);
            const char* data = nullptr;
            long length = 0;
            font->getFont(data, length);
            if (expected != nullptr) {
                EXPECT_TRUE(holds(data, length, *expected));
                // Without a bold name, style 1 reports the regular name, matching the face it
                // shares.
                EXPECT_STREQ(font->getName(),
                             style == 1 && c.boldName != nullptr ? c.boldName : c.regularName);
            } else {
                // An entry missing from the archive must come back as null with length 0, not as
                // the other face's data.
                EXPECT_EQ(data, nullptr);
                EXPECT_EQ(length, 0);
            }
        }
        if (c.boldShared) {
            // Shared means the same pointer, not an equal copy. In the "nothing there" case both
            // pointers are null and still match.
            EXPECT_EQ(font->getBoldFace().data, font->getRegularFace().data);
        }
        font->forget();   // frees shared data once (the sanitiser build checks)
    }
}

}   // namespace
}   // namespace Meruv
