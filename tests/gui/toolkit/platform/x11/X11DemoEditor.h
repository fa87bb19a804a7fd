// The demonstration editor of the X11 backend: a knob, an option menu, a text edit and a list.
#pragma once

#include <string>

#include "CControlListener.h"
#include "CRect.h"

namespace Meruv {

class CFrame;
class CKnob;
class COptionMenu;
class CDataBrowser;
class CTextEdit;
class CTextLabel;

namespace X11 {

class CX11Frame;

// Builds a frame of kWidth x kHeight in parent (an X11 window id; 0 for a top-level window) with
// the X11 backend, and keeps the controls for the demo program and its test. The data browser lists
// presets (name and kind); a double click on a name edits it in place. Main thread.
class CX11DemoEditor : public CControlListener
{
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 300;
    static constexpr int kRows = 30;
    static constexpr int kRowHeight = 20;
    // Where things are, in editor pixels.
    static constexpr CRect kKnobRect{30, 50, 110, 130};
    static constexpr CRect kMenuRect{150, 60, 300, 82};
    static constexpr CRect kTextRect{150, 110, 300, 132};
    static constexpr CRect kListRect{316, 40, 472, 260};
    static constexpr int kHeaderHeight = 20;

    explicit CX11DemoEditor(unsigned long parent);
    ~CX11DemoEditor() override;
    CX11DemoEditor(const CX11DemoEditor&) = delete;
    CX11DemoEditor& operator=(const CX11DemoEditor&) = delete;

    // False when no window could be made (no display).
    bool isOpen() const { return mPlatform != nullptr; }
    // Handles the window's events and runs one idle tick (redraw and show).
    void tick();

    void valueChanged(CControl* control) override;

    CFrame* getFrame() const { return mFrame; }
    CX11Frame* getPlatformFrame() const { return mPlatform; }
    CKnob* getKnob() const { return mKnob; }
    COptionMenu* getMenu() const { return mMenu; }
    CTextEdit* getTextEdit() const { return mTextEdit; }
    CDataBrowser* getList() const { return mList; }
    const std::string& getRowName(int row) const;
    int getChanges() const { return mChanges; }
    const std::string& getStatus() const { return mStatus; }

private:
    void showStatus(const std::string& text);

    CFrame* mFrame = nullptr;
    CX11Frame* mPlatform = nullptr;
    CKnob* mKnob = nullptr;
    COptionMenu* mMenu = nullptr;
    CTextEdit* mTextEdit = nullptr;
    CDataBrowser* mList = nullptr;
    class CPresetSource* mSource = nullptr;
    CTextLabel* mStatusLabel = nullptr;
    int mChanges = 0;
    std::string mStatus;
};

}   // namespace X11
}   // namespace Meruv
