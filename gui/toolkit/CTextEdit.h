// A display that holds an editable text; typing happens in a platform text field.
#pragma once

#include "CParamDisplay.h"

namespace Meruv {

// The stored text holds at most 255 characters. An edit converter turns a text into the form that is
// stored (setText) and shown (draw); the one with user data only changes what is shown. Without
// either, a value converter of the display makes the shown text, which then also becomes the stored
// text.
//
// Editing: a left click (a double click with kDoubleClickStyle) on a text edit that is not yet the
// frame's focus view starts the edit gesture (beginEdit, which makes it the focus view) and calls
// takeFocus. This class opens no text field: a subclass opens the platform's field in takeFocus,
// and ends the gesture (endEdit) when the field commits or cancels. Main thread.
class CTextEdit : public CParamDisplay
{
public:
    using EditConvert = void (*)(char* text, char* shown);
    using EditConvertWithData = void (*)(char* text, char* shown, void* userData);

    CTextEdit(const CRect& size, CControlListener* listener, long tag, CBitmap* background = nullptr,
              long style = 0);
    CTextEdit(const CTextEdit& other);
    ~CTextEdit() override;

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    void setViewSize(const CRect& rect, bool invalid = true) override;
    void parentSizeChanged() override {}
    void looseFocus() override {}
    void takeFocus() override {}
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CTextEdit"; }

    // Null empties the text; the control is made dirty in every case.
    virtual void setText(const char* text);
    // Copies the stored text into out (256 bytes); nothing for a null out.
    virtual void getText(char* out) const;
    virtual const char* getText() const { return mText; }
    virtual void setTextEditConvert(EditConvert convert) { mEditConvert = convert; }
    virtual void setTextEditConvert(EditConvertWithData convert, void* userData);
    // The limit the editing subclass applies to typed text: at most 254.
    virtual void setMaxTextLen(int length);

    int getMaxTextLen() const { return mMaxTextLen; }

protected:
    char mText[256] = {};
    EditConvert mEditConvert = nullptr;
    EditConvertWithData mEditConvertWithData = nullptr;
    int mMaxTextLen = 255;
};

}   // namespace Meruv
