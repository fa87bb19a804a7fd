// The toolkit's own pixel buffer and how it is shown.
#include "CMACBitmap.h"
#include "CDrawContext.h"
#include "IOSGraphicsContext.h"

#include <gtest/gtest.h>

namespace Meruv {
namespace {

// Records what it is asked to show.
class RecordingContext : public IOSGraphicsContext
{
public:
    void drawImage(const unsigned char* pixels, uint32_t width, uint32_t height, uint32_t bytesPerRow,
                   const CRect& destination) override
    {
        ++calls;
        // Only the pointer is kept, not the pixels, so it is good for comparing while the buffer
        // keeps its size.
        lastPixels = pixels;
        lastWidth = width;
        lastHeight = height;
        lastBytesPerRow = bytesPerRow;
        lastDestination = destination;
    }

    int calls = 0;
    const unsigned char* lastPixels = nullptr;
    uint32_t lastWidth = 0;
    uint32_t lastHeight = 0;
    uint32_t lastBytesPerRow = 0;
    CRect lastDestination;
};

TEST(CMACBitmapTest, SizesAreZeroedAlignedAndLimited)
{
    struct Case
    {
        unsigned width, height;
        bool ok;
        uint32_t expectedWidth, expectedHeight, bytesPerRow, byteSize;
    };
    // A side of 0 is raised to 1, so 0 x 0 still gives one pixel of 4 bytes. Rows have no padding:
    // 3 pixels take 12 bytes, and 2 such rows take 24. A side above kMaxSide fails and leaves
    // every measure at 0.
    const Case cases[] = {
        {0, 0, true, 1, 1, 4, 4},
        {3, 2, true, 3, 2, 12, 24},
        {1, 7, true, 1, 7, 4, 28},
        {CMACBitmap::kMaxSide + 1, 1, false, 0, 0, 0, 0},
        {1, CMACBitmap::kMaxSide + 1, false, 0, 0, 0, 0},
    };
    // One buffer runs through all the cases, so the first failing size must also drop the 1 x 7
    // pixels allocated before it.
    CMACBitmap buffer;
    EXPECT_EQ(buffer.getPixelPtr(), nullptr);
    EXPECT_EQ(buffer.getBitsPerPixel(), 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(buffer.setSize(c.width, c.height), c.ok);
        EXPECT_EQ(buffer.getWidth(), c.expectedWidth);
        EXPECT_EQ(buffer.getHeight(), c.expectedHeight);
        EXPECT_EQ(buffer.getBytesPerRow(), c.bytesPerRow);
        EXPECT_EQ(buffer.getByteSize(), c.byteSize);
        if (!c.ok) {
            EXPECT_EQ(buffer.getPixelPtr(), nullptr);
            continue;
        }
        ASSERT_NE(buffer.getPixelPtr(), nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.getPixelPtr()) % 16, 0u);
        for (uint32_t i = 0; i < c.byteSize; ++i)
            ASSERT_EQ(buffer.getPixelPtr()[i], 0);
        // The mark also tests the next case: byte 23, set for 3 x 2, lies within the 28 bytes of 1
        // x 7 and must read 0 again there.
        buffer.getPixelPtr()[c.byteSize - 1] = 0xff;   // the last byte is ours (the sanitiser checks)
    }
    buffer.setSize(2, 2);
    buffer.destroy();
    EXPECT_EQ(buffer.getPixelPtr(), nullptr);
    EXPECT_EQ(buffer.getByteSize(), 0u);
}

TEST(CMACBitmapTest, DrawsTheWholeBufferIntoAContext)
{
    RecordingContext window;
    CMACBitmap buffer;
    buffer.drawToContext(&window, nullptr, nullptr);   // empty: nothing
    EXPECT_EQ(window.calls, 0);

    buffer.setSize(5, 4);
    buffer.drawToContext(nullptr, nullptr, nullptr);   // no context: nothing
    EXPECT_EQ(window.calls, 0);

    // Without a destination, the buffer is shown at the origin in its own size; 5 pixels of 4
    // bytes make the 20 bytes per row.
    buffer.drawToContext(&window, nullptr, nullptr);
    EXPECT_EQ(window.calls, 1);
    EXPECT_EQ(window.lastPixels, buffer.getPixelPtr());
    EXPECT_EQ(window.lastWidth, 5u);
    EXPECT_EQ(window.lastHeight, 4u);
    EXPECT_EQ(window.lastBytesPerRow, 20u);
    EXPECT_EQ(window.lastDestination, CRect(0, 0, 5, 4));

    const CRect destination(10, 20, 30, 40);
    const CRect source(1, 1, 2, 2);
    // A given destination is passed on unchanged, 20 x 20 here, and not cut to the 5 x 4 of the
    // buffer.
    buffer.drawToContext(&window, &destination, &source);
    EXPECT_EQ(window.lastDestination, destination);
}

TEST(CMACBitmapTest, ContextBlitsItsBufferToTheGivenOrStoredContext)
{
    RecordingContext stored;
    RecordingContext given;
    // With null for the other two arguments, the context still has a buffer to show, 1000 x 1000,
    // as the first blit reveals.
    CDrawContext* context = new CDrawContext(nullptr, &stored, nullptr);
    context->blit();
    EXPECT_EQ(stored.calls, 1);
    EXPECT_EQ(stored.lastWidth, 1000u);
    EXPECT_EQ(stored.lastDestination, CRect(0, 0, 1000, 1000));
    // A context given to blit replaces the stored one for that call, so stored stays at one call.
    context->blit(&given);
    EXPECT_EQ(given.calls, 1);
    EXPECT_EQ(stored.calls, 1);
    context->forget();
}

}   // namespace
}   // namespace Meruv
