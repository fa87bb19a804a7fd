// Bitmaps: loading from files and from the resource archive, sizing, and drawing into a context.
#include "CBitmap.h"
#include "IOSBitmap.h"
#include "ResourceAccess.h"
#include "ToolkitTestSupport.h"

#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

// Checks a bitmap's pixels against a small tile whose colours are known in advance. opaqueTile
// supplies the samples to encode as PNG and tilePixel gives the value the same pixel has once
// decoded, so the drawing, file and archive tests share one set of expected values. The fixture's
// tests draw into an off-screen context and read the result back through its pixel buffer; the
// remaining tests create their own bitmaps and release them with forget. The archive test runs the
// packer as a child process and keeps the packed bytes alive while they are set as the resource
// data.
extern char** environ;

namespace Meruv {
namespace {

using ToolkitTest::encodePNG;
using ToolkitTest::Pixel;
using ToolkitTest::PNGImage;

// A 4 x 4 opaque image: pixel (x, y) has red 40 * x + 10, green 40 * y + 10, blue 200.
PNGImage opaqueTile()
{
    PNGImage png;
    png.width = 4;
    png.height = 4;
    png.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Samples go in row by row with four bytes to a pixel, so y has to be the outer loop;
    // tilePixel relies on this layout.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            png.samples.insert(png.samples.end(),
                               {(unsigned char)(40 * x + 10), (unsigned char)(40 * y + 10), 200, 255});
    return png;
}

// Gives the pixel in buffer order, blue, green, red, alpha, with the colours scaled by alpha as (c
// * 255) >> 8. The shift divides by 256, so even an opaque colour drops by one: pixel (1, 2) has
// red 50, green 90, blue 200 and is expected as 199, 89, 49, 255.
Pixel tilePixel(int x, int y)
{
    return Pixel{(unsigned char)((200 * 255) >> 8), (unsigned char)(((40 * y + 10) * 255) >> 8),
                 (unsigned char)(((40 * x + 10) * 255) >> 8), 255};
}

std::filesystem::path testFolder()
{
    std::filesystem::path folder = std::filesystem::path(TARSIS_TEST_BINARY_DIR) / "bitmaps";
    // Succeeds quietly when the folder is already there, so each test can ask for it in any order.
    std::filesystem::create_directories(folder);
    return folder;
}

class CBitmapDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mContext = new CDrawContext(nullptr, nullptr, nullptr);
        mContext->clear();
        ToolkitTest::MemoryPNGStream stream(encodePNG(opaqueTile()));
        mBitmap = new CBitmap;
        // The stream ends with SetUp, while the tests draw the bitmap afterwards. Both pointers
        // are set before this can fail, which matters because TearDown runs even after a fatal
        // failure here.
        ASSERT_TRUE(mBitmap->loadFromStream(&stream));
    }
    void TearDown() override
    {
        mBitmap->forget();
        mContext->forget();
    }
    // Takes buffer coordinates: the context's offset is not applied, so callers add it themselves.
    Pixel at(int x, int y) const
    {
        IOSBitmap* buffer = mContext->getPixelBuffer();
        return ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), x, y);
    }
    // Answers the bounds of what was drawn within the area, with right and bottom exclusive.
    // Comparing them shows that nothing was painted outside the expected rectangle, which single
    // pixel checks would miss.
    CRect ink(const CRect& area) const
    {
        IOSBitmap* buffer = mContext->getPixelBuffer();
        return ToolkitTest::inkBounds(buffer->getPixelPtr(), buffer->getBytesPerRow(), area);
    }

    CDrawContext* mContext = nullptr;
    CBitmap* mBitmap = nullptr;
};

TEST_F(CBitmapDrawTest, DrawCopiesThePartAtTheOffset)
{
    // The offset adds to the destination: 10 + 100 and 10 + 200 put the tile's corner at (110,
    // 210).
    mContext->setOffset(CPoint(100, 200));
    mBitmap->draw(mContext, CRect(10, 10, 14, 14));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(110 + x, 210 + y), tilePixel(x, y));
    EXPECT_EQ(ink(CRect(0, 0, 300, 300)), CRect(110, 210, 114, 214));

    // A 2 x 2 part from (1, 2) of the bitmap.
    mContext->clear();
    // The offset of (100, 200) is still in force after clear. Destination (0, 0) takes bitmap
    // pixel (1, 2), and (1, 1) takes (2, 3).
    mBitmap->drawTransparent(mContext, CRect(0, 0, 2, 2), CPoint(1, 2));
    EXPECT_EQ(at(100, 200), tilePixel(1, 2));
    EXPECT_EQ(at(101, 201), tilePixel(2, 3));
    EXPECT_EQ(ink(CRect(0, 0, 300, 300)), CRect(100, 200, 102, 202));
}

TEST_F(CBitmapDrawTest, DrawStaysInsideTheClipAndLeavesIt)
{
    mContext->setClipRect(CRect(0, 0, 12, 12));
    mBitmap->draw(mContext, CRect(10, 10, 14, 14));
    EXPECT_EQ(ink(CRect(0, 0, 100, 100)), CRect(10, 10, 12, 12));
    // The clip crops rather than shifts or scales: the pixel one in from the corner is still the
    // tile's (1, 1).
    EXPECT_EQ(at(11, 11), tilePixel(1, 1));
    EXPECT_EQ(mContext->getAbsoluteClipRect(), CRect(0, 0, 12, 12));

    // A clip one pixel wide leaves nothing to draw.
    mContext->clear();
    // The clear before this is needed, as ink left from the first drawing would fail the emptiness
    // check below.
    mContext->setClipRect(CRect(10, 0, 11, 100));
    mBitmap->draw(mContext, CRect(10, 10, 14, 14));
    mBitmap->drawAlphaBlend(mContext, CRect(10, 10, 14, 14), CPoint(), 255);
    EXPECT_TRUE(ink(CRect(0, 0, 100, 100)).isEmpty());
    EXPECT_EQ(mContext->getAbsoluteClipRect(), CRect(10, 0, 11, 100));
}

TEST_F(CBitmapDrawTest, AlphaBlendScalesOpacity)
{
    mBitmap->drawAlphaBlend(mContext, CRect(10, 10, 14, 14), CPoint(), 0);
    EXPECT_TRUE(ink(CRect(0, 0, 100, 100)).isEmpty());

    // Full opacity must match a plain draw exactly. No clear is needed first, since the draw at
    // opacity 0 left nothing behind.
    mBitmap->drawAlphaBlend(mContext, CRect(10, 10, 14, 14), CPoint(), 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(10 + x, 10 + y), tilePixel(x, y));

    // Without this the half-opaque tile would blend over the opaque one and the alpha would not
    // come out near 128.
    mContext->clear();
    mBitmap->drawAlphaBlend(mContext, CRect(10, 10, 14, 14), CPoint(), 128);
    const Pixel half = at(10, 10);
    EXPECT_NEAR(half.a, 128, 2);
    // The colour is scaled along with the alpha: blue 199 / 2 gives 99, and 97 to 101 is accepted
    // to allow for rounding.
    EXPECT_NEAR(half.b, tilePixel(0, 0).b / 2, 2);
}

TEST_F(CBitmapDrawTest, DrawScaledFillsTheDestination)
{
    mBitmap->drawScaled(mContext, CRect(0, 0, 4, 4), CRect(20, 20, 36, 36));
    const CRect bounds = ink(CRect(0, 0, 100, 100));
    EXPECT_FALSE(bounds.isEmpty());
    EXPECT_GE(bounds.left, 20.0);
    EXPECT_GE(bounds.top, 20.0);
    EXPECT_LE(bounds.right, 36.0);
    EXPECT_LE(bounds.bottom, 36.0);
    // The tile is enlarged from 4 to 16 pixels. The bounds may fall a little short of the
    // destination, since edge pixels depend on the scaling filter, but must not pass it.
    EXPECT_GT(bounds.width(), 12.0);
    EXPECT_EQ(mContext->getAbsoluteClipRect(), CRect(0, 0, 1000, 1000));
}

TEST(CBitmapTest, SizedBitmapStartsTransparentAndTakesDrawing)
{
    CBitmap* bitmap = new CBitmap;
    bitmap->setSize(10, 10);
    EXPECT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->width, 10.0);
    EXPECT_EQ(bitmap->height, 10.0);
    IOSBitmap* buffer = bitmap->getPixelBuffer();
    EXPECT_TRUE(ToolkitTest::inkBounds(buffer->getPixelPtr(), buffer->getBytesPerRow(), CRect(0, 0, 10, 10))
                    .isEmpty());

    CDrawContext* context = bitmap->getDrawContext();
    // The bitmap's own context shares its renderer and buffer, so what is drawn through the
    // context shows in the buffer fetched earlier, with no step to copy it back.
    EXPECT_EQ(context->getAGGRenderer(), bitmap->getAGGRenderer());
    EXPECT_EQ(context->getPixelBuffer(), buffer);
    context->setFillColor(kRedCColor);
    context->drawRect(CRect(2, 2, 5, 5), kDrawFilled);
    EXPECT_EQ(ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), 3, 3),
              (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(ToolkitTest::inkBounds(buffer->getPixelPtr(), buffer->getBytesPerRow(), CRect(0, 0, 10, 10)),
              CRect(2, 2, 5, 5));

    // Disposing drops the image but not the object, which still has to be released with forget.
    bitmap->dispose();
    EXPECT_FALSE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->width, 0.0);
    bitmap->forget();
}

TEST(CBitmapTest, LoadsFromFilesByPath)
{
    const std::filesystem::path file = testFolder() / "tile.png";
    ASSERT_TRUE(ToolkitTest::writeFile(file.string(), encodePNG(opaqueTile())));

    CBitmap* bitmap = new CBitmap(file.c_str(), true);
    EXPECT_EQ(bitmap->width, 4.0);
    EXPECT_EQ(bitmap->height, 4.0);
    IOSBitmap* buffer = bitmap->getPixelBuffer();
    EXPECT_EQ(ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), 3, 2), tilePixel(3, 2));

    const std::string missing = (testFolder() / "missing.png").string();
    // A failed load by path empties the bitmap, yet the same object can load again afterwards.
    // This differs from the resource description below, where a failure keeps the image.
    EXPECT_FALSE(bitmap->loadFromPath(missing.c_str()));
    EXPECT_EQ(bitmap->width, 0.0);
    EXPECT_TRUE(bitmap->loadFromPath(file.c_str()));
    EXPECT_EQ(bitmap->width, 4.0);
    bitmap->forget();

    // Constructing from a missing file still gives an object, only an empty one, so callers must
    // test isLoaded or the size.
    CBitmap* absent = new CBitmap(missing.c_str(), true);
    EXPECT_EQ(absent->width, 0.0);
    EXPECT_FALSE(absent->isLoaded());
    absent->forget();

    // A description designates no data: the load fails and leaves the bitmap as it was.
    CBitmap* described = new CBitmap(file.c_str(), true);
    EXPECT_FALSE(described->loadFromResource(CResourceDescription{1, "tile.png"}));
    EXPECT_EQ(described->width, 4.0);
    described->forget();
}

// Packs a folder with the build's packer, as the build does for the bundles' archives.
std::vector<char> packFolder(const std::filesystem::path& folder, const std::filesystem::path& archive)
{
    const std::string packer = TARSIS_RESOURCE_PACKER;
    const std::string in = folder.string();
    const std::string out = archive.string();
    // The argument list wants mutable pointers, hence the casts. The strings are named locals so
    // that the pointers stay valid during the call, and the null entry ends the list.
    char* argv[] = {const_cast<char*>(packer.c_str()), const_cast<char*>(in.c_str()),
                    const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    // Reports failure by its return value. The child gets this process's environment, and an empty
    // result tells the caller that packing failed.
    if (posix_spawn(&pid, packer.c_str(), nullptr, nullptr, argv, environ) != 0)
        return {};
    int status = 0;
    // The archive may be read only after the child has ended; before that it could be absent or
    // half written.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    std::ifstream file(archive, std::ios::binary);
    // Stream buffer iterators take the bytes as they are, whereas formatted reading would skip
    // those that look like white space.
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(CBitmapTest, LoadsFromTheOpenResourceArchive)
{
    const std::filesystem::path folder = testFolder() / "archive";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(ToolkitTest::writeFile((folder / "Tile.png").string(), encodePNG(opaqueTile())));
    // Begins like a PNG but has only seven bytes, fewer than the eight of a full signature, so it
    // is found in the archive yet cannot be decoded.
    ASSERT_TRUE(ToolkitTest::writeFile((folder / "Broken.png").string(), {0x89, 'P', 'N', 'G', 1, 2, 3}));
    const std::vector<char> archive = packFolder(folder, testFolder() / "bitmaps.res");
    ASSERT_FALSE(archive.empty());

    // The archive vector must stay alive and unchanged until FreeResources, as its storage is
    // handed over by pointer.
    SetResourcePtr(archive.data(), long(archive.size()));
    CBitmap* first = getCBitmap("Tile.png");
    CBitmap* second = getCBitmap("Tile.png");
    // Two requests for one name give separate objects, so both need their own forget, and
    // reloading the first does not disturb the second.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->width, 4.0);
    EXPECT_EQ(second->height, 4.0);
    IOSBitmap* buffer = second->getPixelBuffer();
    EXPECT_EQ(ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), 1, 3), tilePixel(1, 3));

    first->loadFromNewResource("Missing.png");
    EXPECT_EQ(first->width, 0.0);
    first->loadFromNewResource("Broken.png");
    EXPECT_EQ(first->width, 0.0);
    EXPECT_FALSE(first->isLoaded());
    first->loadFromNewResource("Tile.png");
    EXPECT_EQ(first->width, 4.0);
    FreeResources();

    first->forget();
    second->forget();
}

}   // namespace

TEST(CBitmapTest, MakeRectBlackWhiteGreysTheRectangleByTheAmount)
{
    CBitmap* bitmap = new CBitmap;
    bitmap->setSize(6, 4);
    IOSBitmap* buffer = bitmap->getPixelBuffer();
    // Steps by the buffer's own row length, which need not equal 6 * 4 bytes.
    auto pixel = [&](int x, int y) { return buffer->getPixelPtr() + y * buffer->getBytesPerRow() + x * 4; };
    auto fill = [&] {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                unsigned char* p = pixel(x, y);
                p[0] = 30;   // blue, green, red, alpha
                p[1] = 100;
                p[2] = 200;
                p[3] = 255;
            }
        }
    };
    const struct
    {
        float amount;
        Pixel grey;
    } cases[] = {{1.0f, {110, 110, 110, 255}}, {0.5f, {70, 105, 155, 255}}, {0.0f, {30, 100, 200, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // The greying works in place, so each case must start from fresh colours.
        fill();
        // Corners in any order; the part outside the image is left out.
        bitmap->makeRectBlackWhite(CRect(4, 3, 1, -5), c.amount);
        // The rectangle sorts to x 1 to 4, y -5 to 3, and is cut to y 0 to 3. Pixels (1, 0) and
        // (3, 2) are its extreme corners inside; (4, 2) and (1, 3) lie just past the exclusive
        // right and bottom edges.
        EXPECT_EQ(ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), 1, 0), c.grey);
        EXPECT_EQ(ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), 3, 2), c.grey);
        EXPECT_EQ(ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), 4, 2),
                  (Pixel{30, 100, 200, 255}));
        EXPECT_EQ(ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), 1, 3),
                  (Pixel{30, 100, 200, 255}));
    }
    // Greying grey again changes nothing; a rectangle beyond the image changes nothing.
    fill();
    bitmap->makeRectBlackWhite(CRect(0, 0, 6, 4), 1.0f);
    bitmap->makeRectBlackWhite(CRect(0, 0, 6, 4), 1.0f);
    bitmap->makeRectBlackWhite(CRect(10, 10, 20, 20), 1.0f);
    EXPECT_EQ(ToolkitTest::pixelAt(buffer->getPixelPtr(), buffer->getBytesPerRow(), 5, 3),
              (Pixel{110, 110, 110, 255}));
    bitmap->forget();
}

}   // namespace Meruv
