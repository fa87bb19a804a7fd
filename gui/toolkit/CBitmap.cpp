// Bitmaps: construction, loading entry points and drawing.
#include "CBitmap.h"

#include <algorithm>
#include <cmath>

#include "CMACBitmap.h"
#include "PNGFileStream.h"
#include "PNGNewResourceStream.h"
#include "PNGResourceStream.h"

namespace Meruv {

// Joins a pixel buffer, a renderer and a drawing context, so that a bitmap can be drawn into as
// well as drawn from. The loaders open a PNG stream and hand it to loadFromStream, while setSize
// sizes the buffer and attachImg builds mImage over its pixels. The drawing methods blend mImage
// through the target context's renderer. Each narrows that context's clip first and must widen it
// again afterwards.
CBitmap::CBitmap() : mContext(nullptr, nullptr, nullptr)
{
    mRenderer = new wuRzAGG;
    mPixelBuffer = new CMACBitmap;
    // The context's own buffer and renderer give way to the bitmap's.
    mContext.setAGGRenderer(mRenderer);
    mContext.setPixelBuffer(mPixelBuffer);
}

CBitmap::CBitmap(const char* name, bool isPath) : CBitmap()
{
    dispose();
    if (isPath) {
        PNGFileStream stream;
        // A constructor cannot report failure: when the stream does not open, the bitmap stays
        // empty, with size 0 and mLoaded false.
        if (stream.open(name))
            loadFromStream(&stream);
    } else {
        PNGNewResourceStream stream;
        if (stream.open(name))
            loadFromStream(&stream);
    }
}

CBitmap::~CBitmap()
{
    // mContext is a member and outlives this body, so it has to let go of the renderer and the
    // buffer before they are deleted.
    mContext.setAGGRenderer(nullptr);
    mContext.setPixelBuffer(nullptr);
    delete mRenderer;
    mPixelBuffer->destroy();
    delete mPixelBuffer;
}

CBitmap* getCBitmap(const char* name)
{
    // The caller owns the one reference and ends it with forget(). A name that cannot be opened
    // still gives an object, an empty one, not null.
    return new CBitmap(name, false);
}

bool CBitmap::loadFromPath(const void* path)
{
    // The old image goes before the file is tried, so a failed open leaves the bitmap empty.
    dispose();
    PNGFileStream stream;
    if (!stream.open(static_cast<const char*>(path)))
        return false;
    return loadFromStream(&stream);
}

void CBitmap::loadFromNewResource(const char* name)
{
    dispose();
    PNGNewResourceStream stream;
    if (stream.open(name))
        loadFromStream(&stream);
}

bool CBitmap::loadFromResource(const CResourceDescription& description)
{
    PNGResourceStream stream;
    if (!stream.open(description))
        return false;
    return loadFromStream(&stream);
}

void CBitmap::dispose()
{
    // Resets only the image description and the size; the buffer's memory and the renderer's
    // attachment stay until attachImg or the destructor.
    mImage = wuRzAGG::Image();
    width = 0.0;
    height = 0.0;
    mLoaded = false;
}

void CBitmap::attachImg(IOSBitmap* buffer)
{
    if (buffer != nullptr && buffer->getPixelPtr() != nullptr)
        mImage = wuRzAGG::Image(buffer->getPixelPtr(), buffer->getWidth(), buffer->getHeight(),
                                int32_t(buffer->getBytesPerRow()));
    else
        mImage = wuRzAGG::Image();
    // Also done for the empty image, so that the renderer does not keep pointing at earlier
    // pixels.
    mRenderer->attach(mImage);
}

void CBitmap::setSize(int newWidth, int newHeight)
{
    dispose();
    const bool allocated =
        mPixelBuffer->setSize(unsigned(std::max(newWidth, 0)), unsigned(std::max(newHeight, 0)));
    // Must follow the buffer's setSize, because mImage takes the pixel pointer, size and row
    // length the buffer has at this moment.
    attachImg(mPixelBuffer);
    // When the allocation fails, width and height keep the 0 that dispose gave them.
    if (allocated) {
        width = double(std::max(newWidth, 0));
        height = double(std::max(newHeight, 0));
    }
    mLoaded = true;
}

// The context's clip in local coordinates, less one pixel on the right and at the bottom: the
// renderer's clip box includes its right and bottom edges, the toolkit's rectangles do not.
bool CBitmap::narrowClip(CDrawContext* context, CRect& narrowed, bool testEmpty) const
{
    context->getClipRect(narrowed);
    narrowed.right -= 1.0;
    narrowed.bottom -= 1.0;
    // On false the context's clip has not been changed, so the caller returns without calling
    // widenClip.
    if (testEmpty && (narrowed.left >= narrowed.right || narrowed.bottom <= narrowed.top))
        return false;
    context->setClipRect(narrowed);
    return true;
}

void CBitmap::widenClip(CDrawContext* context, CRect narrowed)
{
    // Works on its own copy of the rectangle narrowClip gave out: a clip with right edge 100 was
    // set to 99 and returns to 100.
    narrowed.right += 1.0;
    narrowed.bottom += 1.0;
    context->setClipRect(narrowed);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    if (context == nullptr || context->getAGGRenderer() == nullptr)
        return;
    CRect clip;
    if (!narrowClip(context, clip, true))
        return;
    const double drawWidth = std::fabs(rect.right - rect.left);
    const double drawHeight = std::fabs(rect.bottom - rect.top);
    const CPoint& contextOffset = context->getOffset();
    // The source corners are inclusive, hence the - 1.0: offset y 128 with a rectangle 64 high
    // reads rows 128 to 191. The rectangle's size selects how much is read, so nothing is scaled.
    // The destination adds the context's offset because rect is in local coordinates.
    context->getAGGRenderer()->blendImage(mImage, int(offset.x), int(offset.y),
                                          int(offset.x + drawWidth - 1.0), int(offset.y + drawHeight - 1.0),
                                          rect.left + contextOffset.x, rect.top + contextOffset.y, 255);
    widenClip(context, clip);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset)
{
    draw(context, rect, offset);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset,
                             unsigned char alpha)
{
    if (context == nullptr || context->getAGGRenderer() == nullptr)
        return;
    CRect clip;
    if (!narrowClip(context, clip, true))
        return;
    wuRzAGG* renderer = context->getAGGRenderer();
    double sourceX = offset.x;
    double sourceY = offset.y;
    // Source and destination both go through alignPoint, the source before its cut to int; draw
    // uses its points unaligned.
    renderer->alignPoint(sourceX, sourceY);
    double destinationX = rect.left + context->getOffset().x;
    double destinationY = rect.top + context->getOffset().y;
    renderer->alignPoint(destinationX, destinationY);
    const double drawWidth = std::fabs(rect.right - rect.left);
    const double drawHeight = std::fabs(rect.bottom - rect.top);
    renderer->blendImage(mImage, int(sourceX), int(sourceY), int(sourceX + drawWidth - 1.0),
                         int(sourceY + drawHeight - 1.0), destinationX, destinationY, alpha);
    widenClip(context, clip);
}

void CBitmap::drawScaled(CDrawContext* context, const CRect& source, const CRect& destination)
{
    if (context == nullptr || context->getAGGRenderer() == nullptr)
        return;
    CRect clip;
    // With testEmpty false the narrowed clip is set in every case, so the result needs no check
    // and widenClip below has its counterpart.
    narrowClip(context, clip, false);
    wuRzAGG* renderer = context->getAGGRenderer();
    renderer->imageFilter(wuRzAGG::Bilinear);
    renderer->imageBlendColor(agg::rgba8(255, 0, 0, 255));
    renderer->imageBlendMode(wuRzAGG::BlendDst);
    const CPoint& contextOffset = context->getOffset();
    // The scale follows from the two rectangles: a source 50 wide drawn into a destination 100
    // wide is doubled. Only the destination is moved by the context's offset, since the source is
    // in the bitmap's own pixels.
    renderer->transformImage(mImage, int(source.left), int(source.top), int(source.right), int(source.bottom),
                             destination.left + contextOffset.x, destination.top + contextOffset.y,
                             destination.right + contextOffset.x, destination.bottom + contextOffset.y);
    widenClip(context, clip);
}

}   // namespace Meruv
