// The value box of the editors: a parameter's value as text, typed in place or dragged like a knob.
#pragma once

#include <cstdint>

#include "CTextEdit.h"
#include "ITextEditCallback.h"
#include "Meruv_ObjectConstructorInfoBase.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

class CFontDesc;
class IOSTextEdit;

// A CTextEdit that shows its attached parameter's value text (a text parameter's string, unit type
// 11, as it is) and answers the platform text field's questions (ITextEditCallback).
//
// Editing: a left double click opens the platform text field; when the field ends (Return commits,
// Escape cancels) the box loses the focus and a committed text that differs from the shown one is
// parsed by the parameter inside one host edit gesture. A draggable box also follows a vertical
// drag like a knob (200 pixels for the whole range, ten times finer with shift or the right button)
// and resets to the default on a middle click or command-click.
//
// Threads: main thread. A parameter change on another thread (automation) only posts a redraw;
// the text is rendered on the main thread when the frame's idle tick applies it, so drawing never
// reads a text that another thread is writing. The data browser keeps one box, outside the view
// tree, to describe the field it opens over a cell.
class Meruv_TextEdit : public CTextEdit, public ITextEditCallback
{
public:
    static constexpr int kDefaultEditFontSize = 9;
    static constexpr float kDragRange = 200.0f;   // pixels for the whole range
    static constexpr float kZoomFactor = 10.0f;   // fine drag divisor

    // The settings a value box is built from; rect, tag and the attached and visibility parameters
    // come from the base record.
    class CInfo : public Meruv_ObjectConstructorInfoBase
    {
    public:
        // A new box (one reference, for whoever adds it to a container), also kept in the record.
        CView* createObject() override;

        bool mMouseEnabled = true;
        CColor mFontColor = kWhiteCColor;
        CColor mBackColor = kBlackCColor;   // the text field's background
        CFontDesc* mFont = nullptr;         // null: the normal font
        int mAlignment = kCenterText;       // a CHoriTxtAlign
        int mFontSize = 10;
        bool mShowUnit = true;
        bool mTwoLines = false;
        bool mPrecise = true;
        int mMaxTextLen = 255;   // capped at 254
        int mEditFontSize = kDefaultEditFontSize;
        bool mDraggable = false;
    };

    explicit Meruv_TextEdit(CInfo* info);
    // No listener; text copied (at most 255 characters, empty for null); wants the focus; with a
    // parameter, listens to it with immediate notification (its text then replaces the given one).
    Meruv_TextEdit(const CRect& size, long tag, const char* text, CBitmap* background, long style,
                   Tarsis::ParameterProperty* parameter);
    // The same settings, text and parameter (listened to by the copy too); no open text field.
    Meruv_TextEdit(const Meruv_TextEdit& other);
    // An open text field ends as looseFocus ends it (a commit still applies), then the box stops
    // listening to its parameter.
    ~Meruv_TextEdit() override;

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    // Keys go to the open text field; -1 without one.
    int64_t onKeyDown(MeruvKeyCode& keyCode) override;
    int64_t onKeyUp(MeruvKeyCode& keyCode) override;
    // Closes the open text field; a committed text that differs reaches the parameter (or, without
    // one, becomes the text) and the listener inside one edit gesture.
    void looseFocus() override;
    // Opens the text field over the box when none is open.
    void takeFocus() override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "Meruv_TextEdit"; }
    // Stops listening to the previous parameter, shows p and listens to it.
    void setAttachedProperty(Tarsis::ParameterProperty* parameter) override;
    // Any thread; see the class comment.
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

    // True: the mouse reaches the box (the whole view); false: it never does.
    virtual void setEditable(bool editable);

    // A text parameter's string becomes the text (at most the maximum text length); otherwise
    // nothing changes.
    void prepareText();
    // Full digits (true) or the parameter's coarse text; renders the text again.
    void setRenderDigits(bool precise);
    void setEditFontSize(int size) { mEditFontSize = size; }
    int getEditFontSize() const { return mEditFontSize; }
    void setDraggable(bool draggable) { mDraggable = draggable; }
    bool isDraggable() const { return mDraggable; }
    void setShowUnit(bool show);
    bool getShowUnit() const { return mShowUnit; }
    // The value on the upper line and the unit name on the lower one.
    void setTwoLines(bool twoLines);
    bool getTwoLines() const { return mTwoLines; }
    void setShowName(bool show);
    bool getShowName() const { return mShowName; }
    bool getRenderDigits() const { return mPrecise; }
    bool isPressed() const { return mPressed; }
    // Whether the last text field closed by committing.
    bool isCommitted() const { return mCommit; }
    bool hasOpenTextField() const { return mPlatformTextEdit != nullptr; }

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
    // Main thread: the attached parameter's current value and text become the box's.
    void applyParameterText();
    void applyPostedChanges() override;
    // Where the box's parent has its origin, in frame coordinates.
    CPoint frameOrigin() const;
    // Ends an open text field: applies a committed text, then deletes the field.
    void closeTextField();
    void openTextField();
    void setFrameCursor(CCursorType type);

    int mEditFontSize = kDefaultEditFontSize;
    IOSTextEdit* mPlatformTextEdit = nullptr;   // owned while a field is open
    bool mDraggable = false;
    bool mShowUnit = true;
    bool mTwoLines = false;
    bool mPrecise = true;
    bool mShowName = false;
    // Drag state, from a draggable mouse down to the mouse up.
    CPoint mFirstPoint;
    CPoint mLastPoint;
    float mDragOldValue = 0.0f;
    float mStartValue = 0.0f;
    float mRange = kDragRange;
    float mCurrentRange = kDragRange;
    float mValuePerPixel = 0.0f;
    int64_t mDragButtons = 0;
    bool mFineMode = false;
    float mZoomFactor = kZoomFactor;
    bool mPressed = false;
    bool mCommit = false;
};

}   // namespace Meruv
