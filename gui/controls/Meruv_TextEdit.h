// The value box of the editors: a text control whose text a platform text field edits in place.
#pragma once

#include "CTextEdit.h"
#include "ITextEditCallback.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

class IOSTextEdit;

// A CTextEdit that answers the platform text field's questions (ITextEditCallback): its colours,
// edit font size, alignment, text and place in frame coordinates. Bound to a parameter it listens
// to it for as long as it lives; for a text parameter (unit type 11) prepareText takes the
// parameter's string as the text to edit. The data browser keeps one, outside the view tree, to
// describe the field it opens over a cell. Main thread.
class Meruv_TextEdit : public CTextEdit, public ITextEditCallback
{
public:
    static constexpr int kDefaultEditFontSize = 9;

    // No listener; text copied (at most 255 characters, empty for null); wants the focus; with a
    // parameter, listens to it with immediate notification.
    Meruv_TextEdit(const CRect& size, long tag, const char* text, CBitmap* background, long style,
                   Tarsis::ParameterProperty* parameter);
    // The same settings, text and parameter (listened to by the copy too); no open text field.
    Meruv_TextEdit(const Meruv_TextEdit& other);
    ~Meruv_TextEdit() override;

    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "Meruv_TextEdit"; }

    // A text parameter's string becomes the text (at most the maximum text length); otherwise
    // nothing changes.
    void prepareText();
    void setEditFontSize(int size) { mEditFontSize = size; }
    int getEditFontSize() const { return mEditFontSize; }
    // Whether the last text field closed by committing.
    bool isCommitted() const { return mCommit; }

    // ITextEditCallback: what the platform text field is told.
    CColor textEditGetBackColor() const override;
    // The font colour as it shows over black: red, green and blue scaled by alpha, opaque.
    CColor textEditGetFontColor() const override;
    float textEditGetEditFontSize() const override;
    CHoriTxtAlign textEditGetHoriTxtAlign() const override;
    const char* textEditGetText() const override;
    // The rectangle and its visible part, moved by the box's position in the frame.
    CRect textEditGetSize() const override;
    CRect textEditGetVisibleSize() const override;
    CPoint textEditGetTextInset() const override;
    // Keeps whether the field committed and takes the frame's focus from the box.
    void textEditLooseFocus(bool commit) override;
    // Offers the key to the frame; true when the frame used it (answered 1).
    bool textEditOnKeyDown(const MeruvKeyCode& keyCode) override;
    void convertPluginToWorld(CRect& rect) override;

protected:
    // Where the box's parent has its origin, in frame coordinates.
    CPoint frameOrigin() const;

    int mEditFontSize = kDefaultEditFontSize;
    IOSTextEdit* mPlatformTextEdit = nullptr;   // owned while a field is open
    bool mCommit = false;
};

}   // namespace Meruv
