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

// The Platterine's background: the shell's frame with the names of the record's sections over or
// under their dials, and smaller ones for the small knobs and the two positions of each slide switch.
void drawPlatterineBackground(CImageCanvas& canvas)
{
    constexpr auto kLeft = wuRzAGG::AlignLeft;
    constexpr auto kRight = wuRzAGG::AlignRight;
    drawLabelledBackground(canvas, {
                                       {"AGE", 348, 72, 9},
                                       {"TONE", 218, 103, 9},
                                       {"DISTORTION", 478, 103, 9},
                                       {"MIX", 334, 179, 9},
                                       {"CRACKLE", 176, 180, 9},
                                       {"SCRATCH", 176, 327, 9},
                                       {"NOISE", 521, 180, 9},
                                       {"WOW", 521, 327, 9},
                                       {"HUM", 218, 345, 9},
                                       {"RUMBLE", 478, 345, 9},
                                       {"OFFSET", 386.5, 95, 7},
                                       {"HORN", 253.5, 129, 7},
                                       {"VINTAGE", 443.5, 129, 7},
                                       {"COLOR", 485.5, 198, 7},
                                       {"LOW CUT", 183, 241.5, 7, kRight},
                                       {"LOW CUT", 183, 269.5, 7, kRight},
                                       {"33", 439, 302, 7, kRight},
                                       {"45", 463, 302, 7, kLeft},
                                       {"60", 269, 366, 7, kRight},
                                       {"50", 293, 366, 7, kLeft},
                                       {"HIGH", 409, 366, 7, kRight},
                                       {"LOW", 433, 366, 7, kLeft},
                                       {"PHONO", 336, 394, 7, kRight},
                                       {"LINE", 360, 394, 7, kLeft},
                                   });
}

const CImageRecipe kPlatterineBackground("PlatterineBackground.png", 700, 440, 1, drawPlatterineBackground);
const CImageRecipe kButtonBar1234("ButtonBar1234.png", 66, 18, 4, drawButtonBar1234);
const CImageRecipe kButtonPrePost("ButtonPrePost.png", 29, 18, 2, drawButtonPrePost);

}   // namespace

}   // namespace ImageGenerator
