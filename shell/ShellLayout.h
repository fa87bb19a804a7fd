// Where the editor shell puts its views in an editor 700 pixels wide: read by the editor wrapper,
// the system page and the bitmap generator, which draws the background and the buttons to match.
#pragma once

namespace ShellLayout {

// A rectangle as left, top, width and height, in editor pixels unless said otherwise.
struct Box
{
    double left;
    double top;
    double width;
    double height;

    constexpr double right() const { return left + width; }
    constexpr double bottom() const { return top + height; }
};

constexpr double kWidth = 700.0;

// Level meters: 28 LEDs on a 5-pixel pitch, 5 pixels below the first and 2 above the last. The
// right-hand views (output meter, knob and readout, gear) move right by a wider background's extra
// width.
constexpr int kLedCount = 28;
constexpr int kLedPitch = 5;
constexpr int kLedStartMargin = 5;
constexpr int kLedEndMargin = 2;
constexpr float kMeterRangeDb = 48.0f;
constexpr Box kInputMeter{31, 78, 55, 147};
constexpr Box kOutputMeter{614, 78, 55, 147};

// The limiter's gain-reduction meter: one pixel per dB, from 11 pixels below its top.
constexpr Box kReductionMeter{424, 0, 10, 46};
constexpr int kReductionStartMargin = 11;
constexpr int kReductionEndMargin = 10;
constexpr float kReductionRangeDb = 24.0f;

// Gain knobs (a 128-frame filmstrip, unity in the middle) with their value readouts below.
constexpr int kGainDialFrames = 128;
constexpr double kGainKnobTop = 233.0;
constexpr double kInputKnobLeft = 14.0;
constexpr double kOutputKnobLeft = 598.0;
constexpr Box kInputReadout{31, 272, 52, 13};
constexpr Box kOutputReadout{614, 272, 52, 13};

// Buttons of the top bar: two-frame images of 49-pixel frames that take presses in part of their area.
constexpr int kButtonFrameHeight = 49;
constexpr Box kBypassButton{291, 0, 107, 49};
constexpr Box kBypassPressArea{313, 11, 63, 25};
constexpr Box kLimiterButton{347, 0, 107, 49};
constexpr Box kLimiterPressArea{378, 11, 44, 25};

// The preset strip: the name field, 40 pixels shorter, and three buttons 38 pixels from its right.
constexpr Box kPresetStrip{63, 13, 235, 21};
constexpr double kNameFieldShorterBy = 40.0;
constexpr double kArrowsFromRight = 38.0;
constexpr double kArrowsTop = 4.0;

// The readout line above the bottom edge, and the system page between the top and bottom bars.
constexpr Box kReadoutLine{179, -32, 299, 21};   // top counted from the editor's bottom
constexpr double kSysPageTop = 46.0;
constexpr double kSysPageShorterBy = 88.0;

// The gear in the bottom-right corner.
constexpr double kGearWidth = 41.0;
constexpr double kGearHeight = 42.0;

// The system page's two buttons, in the page's coordinates.
constexpr Box kUpdateButton{165, -3, 90, 49};
constexpr Box kSupportButton{229, -3, 90, 49};

}   // namespace ShellLayout
