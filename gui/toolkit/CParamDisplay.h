// A value shown as one line of text in a box; the base of labels, text edits and option menus.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CControl.h"
#include "CDrawContext.h"

namespace Meruv {

class CFontDesc;

// The style handed to a display's font: 0 regular, 1 bold.
enum CTxtFace : int32_t
{
    kNormalFace = 0,
    kBoldFace = 1
};

// Style bits of the display family, combined with "or".
enum CParamDisplayStyle : long
{
    kMultipleCheckStyle = 0x1,   // option menu: choosing an item toggles its check mark
    kShadowText = 0x4,
    k3DIn = 0x80,          // inset 3D border
    k3DOut = 0x100,        // outset 3D border
    kPopupStyle = 0x200,   // option menu: the platform menu opens at the current item
    kCheckStyle = 0x400,   // option menu: the current item is the one checked item
    kNoTextStyle = 0x800,
    kNoDrawStyle = 0x1000,
    kDoubleClickStyle = 0x2000,   // text edit: editing starts on a double click only
    kNoFrame = 0x4000
};

// The value is turned into text by a converter (the one with user data first), or printed with two
// decimals, into a 256-byte buffer; converters must write a terminated text of at most 255
// characters. drawText draws the box (bitmap, or filled rectangle with an optional outline or 3D
// border) and the text, always centred vertically. Main thread.
class CParamDisplay : public CControl
{
public:
    using StringConvert = void (*)(float value, char* text);
    using StringConvertWithData = void (*)(float value, char* text, void* userData);
    using String2FloatConvert = void (*)(char* text, float& value);

    CParamDisplay(const CRect& size, CBitmap* background = nullptr, long style = 0);
    CParamDisplay(const CParamDisplay& other);
    ~CParamDisplay() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CParamDisplay"; }

    // Always makes the display dirty, then stores both.
    virtual void setFont(CFontDesc* font, int size);
    // The colour, alignment, style and face setters make the display dirty only on a change.
    virtual void setFontColor(CColor color);
    virtual void setBackColor(CColor color);
    virtual void setFrameColor(CColor color);
    virtual void setShadowColor(CColor color);
    // Stored only: text is always drawn anti-aliased.
    virtual void setAntialias(bool flag) { mAntialias = flag; }
    virtual void setHoriAlign(CHoriTxtAlign align);
    virtual void setStringConvert(StringConvert convert) { mStringConvert = convert; }
    virtual void setStringConvert(StringConvertWithData convert, void* userData);
    virtual void setString2FloatConvert(String2FloatConvert convert) { mString2FloatConvert = convert; }
    virtual void setStyle(long style);
    virtual void setTxtFace(CTxtFace face);
    virtual void setTextTransparency(bool flag) { mTextTransparency = flag; }

    // Draws the box and, unless it is empty (or null), the text. background replaces the view's
    // own bitmap for this drawing when not null. Clears the dirty flag first.
    void drawText(CDrawContext* context, const char* text, CBitmap* background = nullptr);

    CFontDesc* getFont() const { return mFontId; }
    int getFontSize() const { return mFontSize; }
    CColor getFontColor() const { return mFontColor; }
    CColor getBackColor() const { return mBackColor; }
    CColor getFrameColor() const { return mFrameColor; }
    CColor getShadowColor() const { return mShadowColor; }
    CHoriTxtAlign getHoriAlign() const { return mHoriTxtAlign; }
    long getStyle() const { return mStyle; }
    CTxtFace getTxtFace() const { return mTxtFace; }
    bool getTextTransparency() const { return mTextTransparency; }
    bool getAntialias() const { return mAntialias; }

protected:
    // The value's text as draw shows it, into a zeroed buffer of 256 bytes.
    void convertValueToText(char* text) const;

    StringConvert mStringConvert = nullptr;
    StringConvertWithData mStringConvertWithData = nullptr;
    String2FloatConvert mString2FloatConvert = nullptr;
    void* mUserData = nullptr;
    CHoriTxtAlign mHoriTxtAlign = kCenterText;
    long mStyle = 0;
    CFontDesc* mFontId = nullptr;
    CTxtFace mTxtFace = kNormalFace;
    CColor mFontColor = kWhiteCColor;
    CColor mBackColor = kBlackCColor;
    CColor mFrameColor = kBlackCColor;
    CColor mShadowColor = kRedCColor;
    bool mTextTransparency = true;
    bool mAntialias = true;
    int mFontSize = 10;
};

}   // namespace Meruv
