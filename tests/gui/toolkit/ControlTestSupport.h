// Helpers of the control tests: a frame that records the host's edit gestures, a listener that
// records what a control reports, and a frame on the headless backend to put controls in.
#pragma once

#include <string>
#include <vector>

#include "CControl.h"
#include "CFrame.h"
#include "CHeadlessFrame.h"
#include "CHeadlessPlatform.h"
#include "ParameterProperty.h"

namespace Meruv::ControlTest {

// One line per event, in the order they happened.
using GestureLog = std::vector<std::string>;

// A frame whose edit calls (which the editor would pass on to the host) and readout texts are
// logged as "frame.begin <id>", "frame.perform <id>", "frame.end <id>" and "readout <text>".
class CGestureFrame : public CFrame
{
public:
    CGestureFrame(const CRect& size, void* parentSystemView, GestureLog* log);

    void beginEdit(Tarsis::ParameterProperty* parameter) override;
    void endEdit(Tarsis::ParameterProperty* parameter) override;
    void performEdit(Tarsis::ParameterProperty* parameter) override;
    void setDataReadOutText(const char* text) override;

    std::string lastReadout;
    int readoutCount = 0;

private:
    GestureLog* mLog;
};

// Logs "listener.begin", "listener.value <v>" and "listener.end". Like an editor, it can write the
// control's value into the control's attached parameter (normalised) and hand it to the host.
class CRecordingListener : public CControlListener
{
public:
    explicit CRecordingListener(GestureLog* log, bool writesParameter = false)
        : mLog(log), mWritesParameter(writesParameter)
    {}

    void valueChanged(CControl* control) override;
    long controlModifierClicked(CControl* control, long buttons) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;

    int valueChanges = 0;
    int modifierClicks = 0;   // asked, not logged: every click with a modifier asks first
    long modifierAnswer = 0;

private:
    GestureLog* mLog;
    bool mWritesParameter;
};

// Logs "parameter <plain value>" each time the parameter notifies.
class CParameterRecorder : public Tarsis::ParameterChangeListener
{
public:
    CParameterRecorder(Tarsis::ParameterProperty* parameter, GestureLog* log);
    ~CParameterRecorder() override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;

private:
    Tarsis::ParameterProperty* mParameter;
    GestureLog* mLog;
};

// A parameter with an id, a plain range and a default.
void setUpParameter(Tarsis::ParameterProperty& parameter, const char* id, float minimum, float maximum,
                    float defaultValue, float value);

// A gesture frame of the given size on a headless backend; controls added to it are released with it.
struct ControlFrame
{
    explicit ControlFrame(CHeadlessPlatform& platform, GestureLog* log,
                          const CRect& size = CRect(0, 0, 200, 150));
    ~ControlFrame();
    ControlFrame(const ControlFrame&) = delete;
    ControlFrame& operator=(const ControlFrame&) = delete;

    // One idle tick: posted changes become dirty marks and the dirty areas are drawn and shown.
    void tick() { frame->idle(); }
    CColor pixel(int x, int y) const { return window->windowPixel(x, y); }
    // Pixels that differ between two areas of the window of the same size, given by their top-lefts.
    int differingPixels(CPoint a, CPoint b, int width, int height) const;

    CGestureFrame* frame;
    CHeadlessFrame* window;
};

// "name" or "name value" with the value printed with three decimals.
std::string entry(const char* name, double value);

}   // namespace Meruv::ControlTest
