// A platform text field placed over a view while its text is edited.
#pragma once

#include "MeruvKeyCode.h"

namespace Meruv {

// Made by the platform frame (IFrame::createPlatformTextEdit) when editing starts and deleted by
// the edit's callback when editing ends. The backend reports Return and Escape to the callback
// (ITextEditCallback, textEditLooseFocus(true or false)). Main thread.
class IOSTextEdit
{
public:
    virtual ~IOSTextEdit() = default;

    // The field's text as UTF-8, at most 254 bytes, NUL-terminated; valid until the next call.
    virtual const char* getText() = 0;
    virtual bool setText(const char* text) = 0;
    // Places the field again over the callback's rectangle.
    virtual void updateSize() = 0;
    virtual int64_t onKeyDown(MeruvKeyCode&) { return 1; }
    virtual int64_t onKeyUp(MeruvKeyCode&) { return 1; }
};

}   // namespace Meruv
