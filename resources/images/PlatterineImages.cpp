// The Platterine editor's own images: its background, the four-way type selector and the pre/post
// switch.
#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"
#include "ShellPanels.h"

#include <cmath>
#include <string>

namespace ImageGenerator {

namespace {

// Four frames, one per selection; each shows the four segments side by side with segment k lit
// in frame k. The selector divides its width into quarters (the last one takes the rest).
void drawButtonBar1234(CImageCanvas& canvas)
{
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    const double segment = std::floor(w * 0.25);
    for (int frame = 0; frame < 4; ++frame) {
        const double top = canvas.beginFrame(frame);
        for (int k = 0; k < 4; ++k) {
            const double left = k * segment;
            const double right = k == 3 ? w : left + segment;
            const std::string label = std::to_string(k + 1);
            const Box face{left + 0.5, top + 1.0, right - 0.5, top + h - 1.0};
            if (k == frame) {
                // The selected segment glows: an amber face with dark figures.
                fillGradient(canvas, face, 3.0, Palette::kAmber, Colour(190, 140, 30, 255));
                canvas.text(label.c_str(), face.centreX(), face.centreY(), 9.0, Palette::kWell, true);
            } else {
                drawButtonFace(canvas, face, label.c_str(), 9.0, false, false, Palette::kAmber);
            }
        }
    }
    canvas.clipAll();
}

// Off: the stage sits after the record's stages ("POST"); on: before them ("PRE"), lit.
void drawButtonPrePost(CImageCanvas& canvas)
{
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    for (int frame = 0; frame < 2; ++frame) {
        const double top = canvas.beginFrame(frame);
        drawButtonFace(canvas, {1.0, top + 1.0, w - 1.0, top + h - 1.0}, frame == 1 ? "PRE" : "POST", 7.5,
                       frame == 1, frame == 1, Palette::kAmber);
    }
    canvas.clipAll();
}

// The Platterine's background: the shell's frame with the names of the record's sections and of
// the switch positions beside the controls the editor places.
void drawPlatterineBackground(CImageCanvas& canvas)
{
    drawShellFrame(canvas);
    wuRzAGG& agg = canvas.agg();
    agg.noFill();
    agg.lineColor(Colour(Palette::kEdgeLight.r, Palette::kEdgeLight.g, Palette::kEdgeLight.b, 40));
    agg.lineWidth(1.0);
    agg.roundedRect(110.5, 56.5, canvas.width() - 110.5, canvas.height() - 52.5, 6.0);

    struct Label
    {
        const char* text;
        double x;
        double y;
        wuRzAGG::TextAlignment align;
    };
    constexpr auto kCentre = wuRzAGG::AlignCenter;
    constexpr auto kLeft = wuRzAGG::AlignLeft;
    constexpr auto kRight = wuRzAGG::AlignRight;
    // Sections, over or under their dials.
    const Label sections[] = {
        {"AGE", 348, 72, kCentre},     {"TONE", 218, 103, kCentre},    {"DISTORTION", 478, 103, kCentre},
        {"MIX", 334, 179, kCentre},    {"CRACKLE", 176, 180, kCentre}, {"SCRATCH", 176, 327, kCentre},
        {"NOISE", 521, 180, kCentre},  {"WOW", 521, 327, kCentre},     {"HUM", 218, 345, kCentre},
        {"RUMBLE", 478, 345, kCentre},
    };
    for (const Label& label : sections) {
        canvas.text(label.text, label.x, label.y, 9.0, Palette::kTint, true, label.align);
    }
    // The small knobs and the two positions of each slide switch.
    const Label details[] = {
        {"OFFSET", 386.5, 95, kCentre}, {"HORN", 253.5, 129, kCentre},   {"VINTAGE", 443.5, 129, kCentre},
        {"COLOR", 485.5, 198, kCentre}, {"LOW CUT", 183, 241.5, kRight}, {"LOW CUT", 183, 269.5, kRight},
        {"33", 439, 302, kRight},       {"45", 463, 302, kLeft},         {"60", 269, 366, kRight},
        {"50", 293, 366, kLeft},        {"HIGH", 409, 366, kRight},      {"LOW", 433, 366, kLeft},
        {"PHONO", 336, 394, kRight},    {"LINE", 360, 394, kLeft},
    };
    for (const Label& label : details) {
        canvas.text(label.text, label.x, label.y, 7.0, Palette::kTintDim, true, label.align);
    }
}

const CImageRecipe kPlatterineBackground("PlatterineBackground.png", 700, 440, 1, drawPlatterineBackground);
const CImageRecipe kButtonBar1234("ButtonBar1234.png", 66, 18, 4, drawButtonBar1234);
const CImageRecipe kButtonPrePost("ButtonPrePost.png", 29, 18, 2, drawButtonPrePost);

}   // namespace

}   // namespace ImageGenerator
