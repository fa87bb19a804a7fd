// The Punchform editor's own images: its background, the small band switches, the link switches, the
// sensitivity slider's LED bar, handle and trigger lamp, and the gain ring of LEDs around the boost
// knobs.
#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"
#include "ShellPanels.h"

#include <algorithm>
#include <cmath>

namespace ImageGenerator {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The LED bar: one 3-pixel LED every 4 pixels from x 5; the editor draws a part of it, and single
// 4-pixel columns as peak markers, over the unlit bar of the background.
constexpr int kLedBarWidth = 345;
constexpr int kLedBarHeight = 20;
constexpr int kLedFirst = 5;
constexpr int kLedPitch = 4;

// The slider's places in the editor (band 1; band 2 is 102 pixels lower).
constexpr double kSliderLeft = 154.0;
constexpr double kSliderTop = 221.0;
constexpr double kBandStep = 102.0;
constexpr double kLedBarLeft = kSliderLeft + 10.0;
constexpr double kLedBarTop = kSliderTop + 2.0;
constexpr double kLampLeft = kSliderLeft + 356.0;
constexpr double kLampTop = kSliderTop + 4.0;
constexpr double kLampSize = 16.0;

// The gain ring: LEDs on a 270-degree arc around the knob it frames (its centre 30, 31).
constexpr double kRingCentreX = 30.0;
constexpr double kRingCentreY = 31.0;
constexpr double kRingRadius = 25.0;
constexpr int kRingLeds = 25;

Colour mix(Colour a, Colour b, double t)
{
    auto channel = [t](int x, int y) { return static_cast<unsigned char>(std::lround(x + (y - x) * t)); };
    return Colour(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

// Green for gentle transients, through yellow to red for the sharpest.
Colour ledColour(double position)
{
    return position < 0.6 ? mix(Palette::kLedGreen, Palette::kLedYellow, position / 0.6)
                          : mix(Palette::kLedYellow, Palette::kLedRed, (position - 0.6) / 0.4);
}

void drawLedRow(CImageCanvas& canvas, double left, double top, bool lit)
{
    wuRzAGG& agg = canvas.agg();
    agg.noLine();
    const int leds = (kLedBarWidth - kLedFirst) / kLedPitch;
    for (int k = 0; k < leds; ++k) {
        const double x = left + kLedFirst + k * kLedPitch;
        agg.fillColor(lit ? ledColour(double(k) / (leds - 1)) : Palette::kLedOff);
        agg.rectangle(x, top + 3.0, x + 3.0, top + kLedBarHeight - 3.0);
    }
}

void drawSliderLED(CImageCanvas& canvas)
{
    canvas.beginFrame(0);
    drawLedRow(canvas, 0.0, 0.0, true);
    canvas.clipAll();
}

// A thin pointer through the LED bar at the threshold (x 16), and the grip below the bar.
void drawSliderHandle(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    canvas.beginFrame(0);
    agg.noLine();
    agg.fillColor(Colour(Palette::kPointer.r, Palette::kPointer.g, Palette::kPointer.b, 230));
    agg.rectangle(16.0, 1.0, 17.0, 22.0);
    agg.fillColor(Palette::kEdgeDark);
    agg.rectangle(15.0, 1.0, 16.0, 22.0);
    fillGradient(canvas, {8.5, 21.5, 24.5, 31.5}, 3.0, Palette::kKnobLight, Palette::kKnobDark);
    agg.noFill();
    agg.lineColor(Palette::kEdgeDark);
    agg.lineWidth(1.0);
    agg.roundedRect(8.5, 21.5, 24.5, 31.5, 3.0);
    agg.noLine();
    agg.fillColor(Palette::kAmber);
    agg.resetPath();
    agg.moveTo(16.5, 17.5);
    agg.lineTo(20.5, 22.5);
    agg.lineTo(12.5, 22.5);
    agg.closePolygon();
    agg.drawPath(wuRzAGG::FillOnly);
    agg.rectangle(12.0, 25.0, 21.0, 26.0);
    agg.rectangle(12.0, 27.0, 21.0, 28.0);
    canvas.clipAll();
}

void drawLamp(CImageCanvas& canvas, double cx, double cy, bool lit)
{
    wuRzAGG& agg = canvas.agg();
    agg.noLine();
    if (lit) {
        agg.fillColor(Colour(250, 70, 60, 70));
        agg.ellipse(cx, cy, 7.5, 7.5);
        agg.fillColor(Palette::kLedRed);
        agg.ellipse(cx, cy, 5.0, 5.0);
        agg.fillColor(Colour(255, 200, 180, 255));
        agg.ellipse(cx - 1.2, cy - 1.2, 1.8, 1.8);
    } else {
        agg.fillColor(Palette::kEdgeDark);
        agg.ellipse(cx, cy, 5.5, 5.5);
        agg.fillColor(Palette::kLedOff);
        agg.ellipse(cx, cy, 4.5, 4.5);
    }
}

void drawSingleLED(CImageCanvas& canvas)
{
    canvas.beginFrame(0);
    drawLamp(canvas, canvas.frameWidth() / 2.0, canvas.frameHeight() / 2.0, true);
    canvas.clipAll();
}

// Frame f of 65 lights the LEDs from 12 o'clock to the ring's position (f - 32) / 32 of its half
// sweep: clockwise for a gain rise, anticlockwise for a cut; frame 32 lights only the top LED.
void drawDialLED(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const int frames = canvas.frameCount();
    const int centre = frames / 2;
    constexpr int middle = kRingLeds / 2;
    for (int frame = 0; frame < frames; ++frame) {
        const double top = canvas.beginFrame(frame);
        const double amount = double(frame - centre) / centre;
        const int lit = int(std::lround(amount * middle));
        agg.noLine();
        for (int k = 0; k < kRingLeds; ++k) {
            const double degrees = kKnobStartDegrees + kKnobSweepDegrees * k / (kRingLeds - 1);
            const double x = kRingCentreX + kRingRadius * std::cos(degrees * kPi / 180.0);
            const double y = top + kRingCentreY + kRingRadius * std::sin(degrees * kPi / 180.0);
            const int offset = k - middle;
            const bool on = offset == 0 || (lit > 0 && offset > 0 && offset <= lit) ||
                            (lit < 0 && offset < 0 && offset >= lit);
            const Colour colour =
                offset == 0 ? Palette::kAmber : (offset > 0 ? Palette::kAmber : Palette::kLedRed);
            if (on) {
                agg.fillColor(Colour(colour.r, colour.g, colour.b, 60));
                agg.ellipse(x, y, 3.2, 3.2);
                agg.fillColor(colour);
            } else {
                agg.fillColor(Palette::kLedOff);
            }
            agg.ellipse(x, y, 1.8, 1.8);
        }
    }
    canvas.clipAll();
}

// Enable switch: the face where the editor takes presses (6, 2) to (23, 14).
void drawButtonOnOffSmall(CImageCanvas& canvas)
{
    drawTwoStateButton(canvas, {6.0, 2.0, 23.0, 14.0}, "ON", 6.5, Palette::kAmber);
}

// Link switch: the face where the editor takes presses (2, 3) to (27, 15).
void drawButtonLink(CImageCanvas& canvas)
{
    drawTwoStateButton(canvas, {2.0, 3.0, 27.0, 15.0}, "LINK", 6.5, Palette::kAmber);
}

// Solo switch: the face the editor shades while the band is not in use, (2, 2) to (27, 14).
void drawPunchformSolo(CImageCanvas& canvas)
{
    drawTwoStateButton(canvas, {2.0, 2.0, 27.0, 14.0}, "S", 8.0, Palette::kAmber);
}

void drawPunchformBackground(CImageCanvas& canvas)
{
    constexpr auto kRight = wuRzAGG::AlignRight;
    drawLabelledBackground(canvas, {
                                       {"BAND 1", 152, 225, 7},
                                       {"BAND 2", 152, 327, 7},
                                       {"ATTACK", 213, 261, 7},
                                       {"SUSTAIN", 487, 261, 7},
                                       {"ATTACK", 213, 363, 7},
                                       {"SUSTAIN", 487, 363, 7},
                                       {"SPLIT", 353, 318, 7},
                                       {"SENSITIVITY", 509, 248, 7, kRight},
                                       {"SENSITIVITY", 509, 350, 7, kRight},
                                   });
    for (int band = 0; band < 2; ++band) {
        const double dy = band * kBandStep;
        drawWell(canvas,
                 {kLedBarLeft + 2.0, kLedBarTop + 1.0 + dy, kLedBarLeft + kLedBarWidth,
                  kLedBarTop + kLedBarHeight - 1.0 + dy},
                 3.0, Palette::kWell);
        drawLedRow(canvas, kLedBarLeft, kLedBarTop + dy, false);
        drawLamp(canvas, kLampLeft + kLampSize / 2.0, kLampTop + kLampSize / 2.0 + dy, false);
    }
}

const CImageRecipe kPunchformBackground("PunchformBackground.png", 700, 440, 1, drawPunchformBackground);
const CImageRecipe kButtonOnOffSmall("ButtonOnOffSmall.png", 32, 18, 2, drawButtonOnOffSmall);
const CImageRecipe kButtonLink("ButtonLink.png", 29, 18, 2, drawButtonLink);
const CImageRecipe kPunchformSolo("PunchformSolo.png", 32, 18, 2, drawPunchformSolo);
const CImageRecipe kSliderLED("SliderLED.png", kLedBarWidth, kLedBarHeight, 1, drawSliderLED);
const CImageRecipe kSliderHandle("SliderHandle.png", 33, 39, 1, drawSliderHandle);
const CImageRecipe kSingleLED("SingleLED.png", 16, 16, 1, drawSingleLED);
const CImageRecipe kDialLED("DialLED.png", 60, 55, 65, drawDialLED);

}   // namespace

}   // namespace ImageGenerator
