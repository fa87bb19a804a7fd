// A static text label that can show the long name of a parameter, buildable from a construction record.
#pragma once

#include "CColor.h"
#include "CFontDesc.h"
#include "CTextLabel.h"
#include "Meruv_ObjectConstructorInfoBase.h"

namespace Meruv {

// A text label (its text storage is the CTextLabel's) with a font and size of its own, which its
// drawing and its subclasses' drawing use. Attached to a parameter, it shows the parameter's long
// name, at once and again after every notification.
//
// Threads: made, drawn and attached on the main thread. A notification of the attached parameter
// on another thread (automation) only posts a change; the main thread's idle tick then takes the
// long name, so the text is never rewritten while it is drawn.
class Meruv_Label : public CTextLabel
{
public:
    // The label's construction record. The defaults are those a label keeps in its own record.
    class CInfo : public Meruv_ObjectConstructorInfoBase
    {
    public:
        // Builds a label from the record and stores it in the created-object field.
        CView* createObject() override;

        int mKind = 110;
        CBitmap* mBitmap = nullptr;   // background, not owned
        bool mMouseEnabled = false;
        long mStyle = 0;   // the display's style bits
        CColor mTextColor = {255, 255, 255, 255};
        CColor mSecondColor = {0, 0, 0, 255};
        bool mTransparent = true;
        CFontDesc* mFont = kNormalFont;   // not owned
        int mAlignment = kCenterText;     // 0 left, 1 centre, 2 right
        int mFontSize = 9;
        const char* mText = nullptr;   // copied by the label
    };

    // Text copied (null: empty); the standard font at 10, left-aligned; attached to the parameter
    // when one is given (the text then becomes its long name).
    Meruv_Label(const CRect& size, const char* text, CBitmap* background, long style,
                Tarsis::ParameterProperty* parameter = nullptr);
    // Rectangle, bitmap, style, text, transparency, parameter, font, size, colour and alignment
    // from the record; a record that is not mouse enabled gives a label that ignores the mouse.
    explicit Meruv_Label(CInfo* info);
    // Display settings, text, record, font and size; no parameter binding.
    Meruv_Label(const Meruv_Label& other);
    // Stops listening to the attached parameter.
    ~Meruv_Label() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "Meruv_Label"; }
    // Also the label's own font and size, so that both stay in step.
    void setFont(CFontDesc* font, int size) override;
    // Stops listening to the previous parameter and listens to this one with immediate
    // notification. Null detaches; the text stays as it was.
    void setAttachedProperty(Tarsis::ParameterProperty* parameter) override;
    // Any thread (see the class comment); marks the label dirty in every case.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    CFontDesc* getLabelFont() const { return mLabelFont; }
    int getLabelFontSize() const { return mLabelFontSize; }
    const CInfo& getInfo() const { return mInfo; }

protected:
    void applyPostedChanges() override;
    // Main thread: the attached parameter's long name becomes the text (through setText).
    void takeLongName();

    CInfo mInfo;
    CFontDesc* mLabelFont = nullptr;   // not owned
    int mLabelFontSize = 10;
};

}   // namespace Meruv
