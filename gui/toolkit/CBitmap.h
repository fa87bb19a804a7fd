// The toolkit's image: premultiplied BGRA pixels decoded from a PNG, which views draw into the frame.
#pragma once

#include "CBaseObject.h"
#include "CDrawContext.h"
#include "CResourceDescription.h"
#include "IMeruvPNGStream.h"
#include "wuRzAGG.h"

struct png_info_def;

namespace Meruv {

class IOSBitmap;

// A bitmap is loaded from the open resource archive by name, from a PNG file, or sized empty and
// drawn into through its own drawing context. Every load starts from a disposed (0 x 0) bitmap.
// Created, loaded and drawn on the main thread; reference counts may drop on any thread.
class CBitmap : public CBaseObject
{
public:
    // The largest width or height decoded; larger images are refused.
    static constexpr unsigned kMaxSide = 16384;

    CBitmap();
    // A PNG file when isPath is true, else the named entry of the open resource archive; a name that
    // cannot be opened or decoded gives an empty bitmap.
    CBitmap(const char* name, bool isPath);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // The part of the bitmap whose top-left is offset, of rect's size, to rect's top-left; clipped to
    // the context's clip. drawTransparent is the same: transparency comes from the alpha channel.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    virtual void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    // As draw, at an opacity (0 invisible, 255 opaque), both corners snapped to pixel centres.
    virtual void drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset,
                                unsigned char alpha);
    // The source rectangle scaled into the destination, bilinear.
    virtual void drawScaled(CDrawContext* context, const CRect& source, const CRect& destination);

    // A PNG file; false when it cannot be opened or decoded.
    virtual bool loadFromPath(const void* path);
    // Forgets the image (view, width, height, loaded flag); the pixel buffer keeps its memory.
    virtual void dispose();
    // The decoding proper, inside libpng's error recovery: no C++ object with a destructor may live
    // in it, since a libpng error leaves it by longjmp. False when the image cannot be held.
    virtual bool loadPNGFromStruct(png_struct_def* png, png_info_def* info);
    // False, with the bitmap unchanged, when the description's stream cannot be opened.
    virtual bool loadFromResource(const CResourceDescription& description);
    // The named entry of the open resource archive.
    virtual void loadFromNewResource(const char* name);
    // Decodes a PNG into premultiplied BGRA. False for a null stream and for data that is not a
    // complete PNG, or too large; the bitmap is then empty.
    virtual bool loadFromStream(IMeruvPNGStream* stream);

    // Points the image view and the renderer at the buffer's pixels (all zero for null).
    void attachImg(IOSBitmap* buffer);
    // An empty, transparent bitmap of that size, ready to be drawn into through getDrawContext().
    void setSize(int width, int height);
    // Greys the rectangle of the image by amount (CBitmapEffects::makeRectBlackWhite).
    void makeRectBlackWhite(const CRect& rect, float amount);

    bool isLoaded() const { return mLoaded; }
    double getWidth() const { return width; }
    double getHeight() const { return height; }
    CDrawContext* getDrawContext() { return &mContext; }
    IOSBitmap* getPixelBuffer() const { return mPixelBuffer; }
    wuRzAGG::Image& getImage() { return mImage; }
    wuRzAGG* getAGGRenderer() const { return mRenderer; }

private:
    bool narrowClip(CDrawContext* context, CRect& narrowed, bool testEmpty) const;
    static void widenClip(CDrawContext* context, CRect narrowed);

    CDrawContext mContext;
    bool mLoaded = false;

public:
    // Read directly by knobs, filmstrips and text displays.
    double width = 0.0;
    double height = 0.0;

private:
    IOSBitmap* mPixelBuffer = nullptr;
    wuRzAGG::Image mImage;
    wuRzAGG* mRenderer = nullptr;
};

// A new bitmap of the named entry of the open resource archive on every call; the caller owns its
// one reference.
CBitmap* getCBitmap(const char* name);

}   // namespace Meruv
