// The editor shell's panels and meter images: background, system page, level and gain-reduction
// LEDs. Positions follow the wrapper's layout (a 700-pixel-wide editor of the background's height).
#include "ShellPanels.h"

#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"
#include "ShellLayout.h"

#include <algorithm>
#include <cmath>

namespace ImageGenerator {

namespace {

// Each level-meter channel image is as high as the meter: image row y is drawn at meter row y.
using ShellLayout::kLedCount;
using ShellLayout::kLedPitch;
constexpr int kLedStart = ShellLayout::kLedStartMargin;
constexpr int kMeterHeight = int(ShellLayout::kInputMeter.height);
constexpr int kMeterWidth = int(ShellLayout::kInputMeter.width);
constexpr int kMeterTop = int(ShellLayout::kInputMeter.top);
constexpr int kChannelWidth = 18;

// The LED position of a level, as the meters place it: 0 dBFS is position 0.857 x 27.
double ledPositionOfDb(double db)
{
    const double top = kLedCount - 1;
    if (db > 0.0) {
        return (0.857 + std::min(1.0, db / 6.0) * (1.0 - 0.857)) * top;
    }
    return top * 0.857 * (db + 48.0) / 48.0;
}

// Rows (image top = 0) of LED index: four lit rows and a one-row gap above.
Box ledBox(int index, double left, double width, double meterTop)
{
    const double bottom = meterTop + kMeterHeight - 1 - (kLedStart + kLedPitch * index) + 1;
    return {left, bottom - (kLedPitch - 1), left + width, bottom};
}

Colour ledColour(int index)
{
    // 0 dBFS falls in LED 23, -6 dBFS in LED 20: yellow for the last 6 dB below full scale.
    if (index >= 23) {
        return Palette::kLedRed;
    }
    return index >= 20 ? Palette::kLedYellow : Palette::kLedGreen;
}

void drawLedColumn(CImageCanvas& canvas, double left, double meterTop, bool lit)
{
    wuRzAGG& agg = canvas.agg();
    agg.noLine();
    for (int led = 0; led < kLedCount; ++led) {
        const Box box = ledBox(led, left + 1.0, kChannelWidth - 2.0, meterTop);
        if (lit) {
            const Colour colour = ledColour(led);
            fillGradient(canvas, box, 1.0, colour,
                         Colour(colour.r * 3 / 4, colour.g * 3 / 4, colour.b * 3 / 4, 255));
        } else {
            agg.fillColor(Palette::kLedOff);
            agg.roundedRect(box.left, box.top, box.right, box.bottom, 1.0);
        }
    }
}

// A lit column, blended additively over the unlit LEDs of the background.
void drawLevelMeterChannel(CImageCanvas& canvas)
{
    drawLedColumn(canvas, 0.0, 0.0, true);
}

// The gain-reduction meter: one pixel per dB from row 11 (0 dB) to row 35 (24 dB), drawn downwards.
constexpr int kReductionTop = ShellLayout::kReductionStartMargin;
constexpr int kReductionRows = int(ShellLayout::kReductionRangeDb) + 1;

void drawLimiterReduction(CImageCanvas& canvas)
{
    fillGradient(canvas,
                 {2.0, double(kReductionTop), canvas.width() - 2.0, double(kReductionTop + kReductionRows)},
                 0.0, Palette::kAmber, Palette::kLedRed);
}

void drawMeterWell(CImageCanvas& canvas, double meterLeft)
{
    drawWell(
        canvas,
        {meterLeft - 4.0, kMeterTop - 4.0, meterLeft + kMeterWidth + 4.0, kMeterTop + kMeterHeight + 4.0},
        4.0, Palette::kWell);
    drawLedColumn(canvas, meterLeft, kMeterTop, false);
    drawLedColumn(canvas, meterLeft + kMeterWidth - kChannelWidth, kMeterTop, false);
    // The dB scale between the two columns, at the centres of the LEDs that show the levels.
    const struct
    {
        double db;
        const char* label;
    } marks[] = {{6.0, "+6"}, {0.0, "0"}, {-6.0, "-6"}, {-12.0, "-12"}, {-24.0, "-24"}, {-36.0, "-36"}};
    for (const auto& mark : marks) {
        const double position = ledPositionOfDb(mark.db);
        const double y = kMeterTop + kMeterHeight - (kLedStart + kLedPitch * position + 2.0);
        canvas.text(mark.label, meterLeft + kMeterWidth / 2.0, y, 7.5,
                    mark.db == 0.0 ? Palette::kTint : Palette::kTintDim);
    }
}

void drawBar(CImageCanvas& canvas, double top, double bottom, bool lineBelow)
{
    wuRzAGG& agg = canvas.agg();
    fillGradient(canvas, {0.0, top, double(canvas.width()), bottom}, 0.0, Palette::kBar, Palette::kBar);
    agg.lineWidth(1.0);
    agg.lineColor(Palette::kEdgeDark);
    const double edge = lineBelow ? bottom - 0.5 : top + 0.5;
    agg.line(0.0, edge, canvas.width(), edge);
    agg.lineColor(Colour(Palette::kEdgeLight.r, Palette::kEdgeLight.g, Palette::kEdgeLight.b, 60));
    const double highlight = lineBelow ? bottom + 0.5 : top - 0.5;
    agg.line(0.0, highlight, canvas.width(), highlight);
}

void drawBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {});
}

// The system page: an opaque panel over the effect's area and the meters, with a card behind the
// page's own views (content folder, limiter, credits) and room for the effect's rows below.
void drawSystemPage(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const double w = canvas.width();
    const double h = canvas.height();
    fillGradient(canvas, {0.0, 0.0, w, h}, 0.0, Palette::kPanelBottom, Palette::kPanelTop);
    drawWell(canvas, {160.0, 38.0, w - 160.0, 300.0}, 6.0, Palette::kBar);
    agg.noFill();
    agg.lineColor(Colour(Palette::kEdgeLight.r, Palette::kEdgeLight.g, Palette::kEdgeLight.b, 50));
    agg.lineWidth(1.0);
    agg.line(174.0, 207.5, w - 174.0, 207.5);
    canvas.text("SETTINGS", 24.0, 22.0, 12.0, Palette::kTintDim, true, wuRzAGG::AlignLeft);
}

const CImageRecipe kBackground("Background.png", 700, 440, 1, drawBackground);
// 88 pixels less than the background: the page lies between the top and the bottom bar.
const CImageRecipe kSystemPage("Syspage.png", 700, 352, 1, drawSystemPage);
const CImageRecipe kLeftMeter("VU_Left.png", kChannelWidth, kMeterHeight, 1, drawLevelMeterChannel);
const CImageRecipe kRightMeter("VU_Right.png", kChannelWidth, kMeterHeight, 1, drawLevelMeterChannel);
const CImageRecipe kReductionMeter("VU_Limiter_GR.png", int(ShellLayout::kReductionMeter.width),
                                   int(ShellLayout::kReductionMeter.height), 1, drawLimiterReduction);

}   // namespace

void drawShellFrame(CImageCanvas& canvas)
{
    const double w = canvas.width();
    const double h = canvas.height();
    const double shift = std::trunc(w - ShellLayout::kWidth);   // for the right-hand views
    fillGradient(canvas, {0.0, 0.0, w, h}, 0.0, Palette::kPanelTop, Palette::kPanelBottom);
    drawBar(canvas, 0.0, ShellLayout::kSysPageTop, true);
    drawBar(canvas, h - (ShellLayout::kSysPageShorterBy - ShellLayout::kSysPageTop), h, false);

    // Preset strip: the name field and the three arrow buttons after it.
    const ShellLayout::Box& strip = ShellLayout::kPresetStrip;
    drawWell(canvas, {strip.left - 4, strip.top - 3, strip.right() + 3, strip.bottom() + 4}, 4.0,
             Palette::kWell);
    // Gain-reduction meter: its unlit column where the lit image falls.
    const ShellLayout::Box& reduction = ShellLayout::kReductionMeter;
    drawWell(canvas,
             {reduction.left - 2, reduction.top + kReductionTop - 3, reduction.right() + 2,
              reduction.top + kReductionTop + kReductionRows + 3},
             2.0, Palette::kWell);
    fillGradient(canvas,
                 {reduction.left + 2, reduction.top + kReductionTop, reduction.right() - 2,
                  reduction.top + kReductionTop + kReductionRows},
                 0.0, Palette::kLedOff, Palette::kLedOff);

    const double inputLeft = ShellLayout::kInputMeter.left;
    const double outputLeft = ShellLayout::kOutputMeter.left + shift;
    drawMeterWell(canvas, inputLeft);
    drawMeterWell(canvas, outputLeft);
    canvas.text("INPUT", inputLeft + kMeterWidth / 2.0, kMeterTop - 16.0, 9.0, Palette::kTintDim, true);
    canvas.text("OUTPUT", outputLeft + kMeterWidth / 2.0, kMeterTop - 16.0, 9.0, Palette::kTintDim, true);

    // The readout line.
    const ShellLayout::Box& line = ShellLayout::kReadoutLine;
    drawWell(canvas, {line.left - 4, h + line.top - 3, line.right() + 4, h + line.bottom() + 3}, 4.0,
             Palette::kWell);
    canvas.text("QUARVO", 16.0, h - 21.0, 11.0, Palette::kTintDim, true, wuRzAGG::AlignLeft);
}

void drawLabelledBackground(CImageCanvas& canvas, std::initializer_list<PanelLabel> labels)
{
    drawShellFrame(canvas);
    // The effect's area between the meters.
    wuRzAGG& agg = canvas.agg();
    agg.noFill();
    agg.lineColor(Colour(Palette::kEdgeLight.r, Palette::kEdgeLight.g, Palette::kEdgeLight.b, 40));
    agg.lineWidth(1.0);
    agg.roundedRect(110.5, 56.5, canvas.width() - 110.5, canvas.height() - 52.5, 6.0);
    for (const PanelLabel& label : labels) {
        canvas.text(label.text, label.x, label.y, label.sizePx,
                    label.sizePx >= 9.0 ? Palette::kTint : Palette::kTintDim, true, label.align);
    }
}

}   // namespace ImageGenerator
