// What a platform text field asks of the control whose text it edits.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CDrawContext.h"
#include "CRect.h"

namespace Meruv {

struct MeruvKeyCode;

// Implemented by the controls that edit text in place (the editors' value boxes, the data
// browser's cells). The platform text field (IOSTextEdit) reads its look and place from here when
// it opens and when it is moved, and reports the end of editing: textEditLooseFocus(true) on Return
// (commit), textEditLooseFocus(false) on Escape or when the control loses the focus (cancel). The
// control then reads the field's text when committing and deletes the field. Main thread.
class ITextEditCallback
{
public:
    virtual ~ITextEditCallback() = default;

    virtual CColor textEditGetBackColor() const = 0;
    virtual CColor textEditGetFontColor() const = 0;
    virtual float textEditGetEditFontSize() const = 0;
    // 0 left, 1 centre, 2 right.
    virtual CHoriTxtAlign textEditGetHoriTxtAlign() const = 0;
    // The text the field starts with.
    virtual const char* textEditGetText() const = 0;
    // The field's place and the part of it that shows, in frame coordinates.
    virtual CRect textEditGetSize() const = 0;
    virtual CRect textEditGetVisibleSize() const = 0;
    virtual CPoint textEditGetTextInset() const = 0;
    virtual void textEditLooseFocus(bool commit) = 0;
    // A key the field does not use itself; true when the control took it.
    virtual bool textEditOnKeyDown(const MeruvKeyCode& keyCode) = 0;
    // Frame coordinates to the native window's, in place.
    virtual void convertPluginToWorld(CRect& rect) = 0;
};

}   // namespace Meruv
