// A static text in a display box.
#pragma once

#include "CParamDisplay.h"

namespace Meruv {

// The label owns its text buffer (capacity characters plus the NUL). A text longer than the
// capacity replaces the buffer with one of twice the text's length. Main thread.
class CTextLabel : public CParamDisplay
{
public:
    CTextLabel(const CRect& size, const char* text = nullptr, CBitmap* background = nullptr, long style = 0);
    CTextLabel(const CTextLabel& other);
    ~CTextLabel() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override;
    const char* getClassName() const override { return "CTextLabel"; }

    // Null keeps the old text; the label is made dirty in every case.
    virtual void setText(const char* text);
    virtual const char* getText() const { return mText; }

    long getCapacity() const { return mCapacity; }

private:
    char* mText = nullptr;
    long mCapacity = 0;
};

}   // namespace Meruv
