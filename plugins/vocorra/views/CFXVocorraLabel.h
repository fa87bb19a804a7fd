// A fixed text of the Vocorra editor ("Time Offset").
#pragma once

#include "CView.h"

#include <string>

namespace Vocorra {

// The text centred in its rectangle, normal font at 10 points in the bright display colour.
class CFXVocorraLabel : public Meruv::CView
{
public:
    CFXVocorraLabel(const Meruv::CRect& rect, const char* text);
    void draw(Meruv::CDrawContext* context) override;
    const char* getClassName() const override { return "CFXVocorraLabel"; }

private:
    std::string mText;
};

}   // namespace Vocorra
