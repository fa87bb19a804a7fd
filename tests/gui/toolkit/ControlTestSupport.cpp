// Helpers of the control tests.
#include "ControlTestSupport.h"

#include <cstdio>

namespace Meruv::ControlTest {

std::string entry(const char* name, double value)
{
    // Three fixed decimals let tests compare values as text: 0.5 becomes "name 0.500". snprintf
    // cuts anything beyond 127 characters instead of overrunning the buffer.
    char text[128];
    std::snprintf(text, sizeof(text), "%s %.3f", name, value);
    return text;
}

CGestureFrame::CGestureFrame(const CRect& size, void* parentSystemView, GestureLog* log)
    : CFrame(size, parentSystemView, nullptr), mLog(log)
{}

// The three edit overrides write to the log and do not call CFrame, so its own handling does not
// run in these tests. The parameter must not be null, since its ID is read.
void CGestureFrame::beginEdit(Tarsis::ParameterProperty* parameter)
{
    mLog->push_back(std::string("frame.begin ") + parameter->getID());
}

void CGestureFrame::endEdit(Tarsis::ParameterProperty* parameter)
{
    mLog->push_back(std::string("frame.end ") + parameter->getID());
}

void CGestureFrame::performEdit(Tarsis::ParameterProperty* parameter)
{
    mLog->push_back(std::string("frame.perform ") + parameter->getID());
}

void CGestureFrame::setDataReadOutText(const char* text)
{
    // Just the latest text is kept; the counter shows when the same text was sent more than once.
    lastReadout = text;
    ++readoutCount;
}

void CRecordingListener::valueChanged(CControl* control)
{
    ++valueChanges;
    // The line is written before the parameter is touched, so whatever the write adds to the log
    // comes after it. The parameter takes the new value before performEdit announces the edit.
    mLog->push_back(entry("listener.value", control->getValue()));
    if (mWritesParameter && control->getAttachedProperty() != nullptr) {
        control->getAttachedProperty()->setValue_Normalized(control->getValue());
        control->performEdit();
    }
}

long CRecordingListener::controlModifierClicked(CControl*, long)
{
    ++modifierClicks;
    return modifierAnswer;
}

void CRecordingListener::controlBeginEdit(CControl*)
{
    mLog->push_back("listener.begin");
}

void CRecordingListener::controlEndEdit(CControl*)
{
    mLog->push_back("listener.end");
}

// Registration lasts as long as the recorder, whose destructor undoes it through the same pointer.
// The parameter must therefore outlive the recorder.
CParameterRecorder::CParameterRecorder(Tarsis::ParameterProperty* parameter, GestureLog* log)
    : mParameter(parameter), mLog(log)
{
    mParameter->AddListener(this, false);
}

CParameterRecorder::~CParameterRecorder()
{
    mParameter->ForgetListener(this);
}

void CParameterRecorder::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    mLog->push_back(entry("parameter", parameter->getCurrentValue()));
}

void setUpParameter(Tarsis::ParameterProperty& parameter, const char* id, float minimum, float maximum,
                    float defaultValue, float value)
{
    // The range is set before the default and the value, so both meet their final limits when they
    // are set.
    parameter.setID(id);
    parameter.setMin(minimum);
    parameter.setMax(maximum);
    parameter.setDefaultValue(defaultValue);
    parameter.setValue(value);
}

// The platform is asked for its last frame, so the CGestureFrame has to be created first. Members
// are initialised in the order of their declaration, so frame must stay declared before window in
// the class.
ControlFrame::ControlFrame(CHeadlessPlatform& platform, GestureLog* log, const CRect& size)
    : frame(new CGestureFrame(size, &platform, log)), window(platform.getLastFrame())
{
    frame->setBackgroundColor(kBlackCColor);
}

// Two areas of the same size, with their top left corners at a and b, are compared pixel by pixel.
// The result is 0 when they look alike, and also when width or height is 0. Fractions in the
// corners are cut off.
int ControlFrame::differingPixels(CPoint a, CPoint b, int width, int height) const
{
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!(pixel(int(a.x) + x, int(a.y) + y) == pixel(int(b.x) + x, int(b.y) + y)))
                ++count;
        }
    }
    return count;
}

ControlFrame::~ControlFrame()
{
    // The children are released while the frame still exists, and then the reference held here is
    // dropped.
    frame->removeAll(true);
    frame->forget();
}

}   // namespace Meruv::ControlTest
