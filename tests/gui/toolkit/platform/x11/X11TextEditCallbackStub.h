// A text-field callback for the tests: fixed look and place, and a record of how editing ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ITextEditCallback.h"
#include "MeruvKeyCode.h"

namespace Meruv::X11 {

class CTextEditCallbackStub : public ITextEditCallback
{
public:
    CColor textEditGetBackColor() const override { return CColor{250, 240, 200, 255}; }
    CColor textEditGetFontColor() const override { return kBlackCColor; }
    float textEditGetEditFontSize() const override { return 12.0f; }
    CHoriTxtAlign textEditGetHoriTxtAlign() const override { return kLeftText; }
    const char* textEditGetText() const override { return text.c_str(); }
    CRect textEditGetSize() const override { return rect; }
    CRect textEditGetVisibleSize() const override { return rect; }
    CPoint textEditGetTextInset() const override { return CPoint(2, 2); }
    // Runs onLooseFocus (which reads and deletes the field, as a control does) and records commit.
    void textEditLooseFocus(bool commit) override
    {
        endings.push_back(commit);
        if (onLooseFocus)
            onLooseFocus(commit);
    }
    bool textEditOnKeyDown(const MeruvKeyCode& keyCode) override
    {
        otherKeys.push_back(keyCode);
        return false;
    }
    void convertPluginToWorld(CRect&) override {}

    std::string text = "Hello";
    CRect rect{30, 40, 150, 62};
    std::vector<bool> endings;
    std::vector<MeruvKeyCode> otherKeys;
    std::function<void(bool)> onLooseFocus;
};

}   // namespace Meruv::X11
