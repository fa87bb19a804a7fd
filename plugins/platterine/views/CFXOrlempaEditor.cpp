// CFXOrlempaEditor: the shared images and the layout of the controls.
#include "CFXOrlempaEditor.h"

#include "CAdditionalSystemPageView.h"
#include "CBitmap.h"
#include "CFXOrlempa.h"
#include "CTypeSwitch.h"
#include "Meruv_ActionButton.h"
#include "Meruv_AnimKnob.h"

#include <cstring>

namespace Meruv {

namespace {

using L = libFX::libFXOrlempa;

// Builds the effect's panel from five images shared through these globals and a control for each
// parameter at fixed pixel positions. The constructor loads the images before createControls,
// because the add helpers hand the image pointers to the controls and disable the mouse where a
// pointer is null. Each helper looks up the parameter's property, which is null without an effect,
// and passes the new control to addView. Destruction goes the other way: controls first, then
// images.
CBitmap* gOrlempaMiniDial = nullptr;
CBitmap* gOrlempaHorizDip = nullptr;
CBitmap* gOrlempaButtonBar = nullptr;
CBitmap* gOrlempaOnOff = nullptr;
CBitmap* gOrlempaPrePost = nullptr;

// Holds the address of the global pointer rather than its value, so the table can be constant
// while loading fills the pointer in.
struct SharedImage
{
    CBitmap** global;
    const char* name;
};

// Constructor and destructor both walk this table, so an image added here is loaded and released
// without further code.
const SharedImage kSharedImages[] = {
    {&gOrlempaMiniDial, "MiniDial.png"},       {&gOrlempaHorizDip, "HorizDip.png"},
    {&gOrlempaButtonBar, "ButtonBar1234.png"}, {&gOrlempaOnOff, "OnOff_Button.png"},
    {&gOrlempaPrePost, "ButtonPrePost.png"},
};

// The switches' sizes: horizontal dip, pre/post and power.
constexpr int kDipWidth = 16;
constexpr int kDipHeight = 22;
constexpr int kPrePostWidth = 29;
constexpr int kPrePostHeight = 18;
constexpr int kOnOffWidth = 32;
constexpr int kOnOffHeight = 29;
// CTypeSwitch takes its segment and frame sizes from the image, not from this rectangle, so a
// change here must match the artwork.
constexpr int kTypeSwitchWidth = 66;
constexpr int kTypeSwitchHeight = 18;

}   // namespace

CFXOrlempaEditor::CFXOrlempaEditor(Platterine::CFXOrlempa* effect)
    : CFXGenericEditor(effect), mOrlempa(effect)
{
    // The resources need to be open only while the images are loaded; the controls made afterwards
    // use the globals.
    openResources();
    for (const SharedImage& image : kSharedImages) {
        takeGlobalBitmap(image.global, image.name);
    }
    closeResources();
    setMouseEnabled(true);
    createControls();
}

CFXOrlempaEditor::~CFXOrlempaEditor()
{
    // The controls hold the images without a reference of their own: they go first.
    removeAll(true);
    for (const SharedImage& image : kSharedImages) {
        releaseGlobalBitmap(image.global);
    }
}

bool CFXOrlempaEditor::isTypeOf(const char* name) const
{
    // strcmp must not be given null, so a null name is answered first.
    return name != nullptr &&
           (std::strcmp(name, "CFXOrlempaEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

CView* CFXOrlempaEditor::getSyspageView(int index)
{
    // Each call for index 0 makes a new view and this editor keeps no pointer to it. A null effect
    // is allowed.
    return index == 0 ? new CAdditionalSystemPageView(mOrlempa) : nullptr;
}

void CFXOrlempaEditor::addMiniKnob(int parameter, int x, int y)
{
    // x and y are the top left corner: the knob at 246, 136 reaches to 261, 151.
    auto* knob = new Meruv_AnimKnob(CRect(x, y, x + kMiniKnobSize, y + kMiniKnobSize), nullptr, 0,
                                    kMiniKnobFrames, kMiniKnobSize, gOrlempaMiniDial, CPoint(0, 0),
                                    mOrlempa ? mOrlempa->getParameterProperty(parameter) : nullptr);
    knob->setMouseEnabled(gOrlempaMiniDial != nullptr);
    addView(knob);
}

void CFXOrlempaEditor::addSwitch(int parameter, int x, int y, int width, int height, CBitmap* image,
                                 bool fade)
{
    // The height goes in twice, once in the rectangle and once as the button's own argument, so
    // both stay equal.
    auto* button = new Meruv_ActionButton(CRect(x, y, x + width, y + height),
                                          mOrlempa ? mOrlempa->getParameterProperty(parameter) : nullptr,
                                          image, height, fade, 1.0f);
    button->setMouseEnabled(image != nullptr);
    if (parameter == L::kAutoOff) {
        // Shrinks the area that takes presses on all four sides. The 32 by 29 button at 646, 48
        // reacts from 654 to 670 and from 56 to 69, an area of 16 by 13.
        button->setMouseableArea(CRect(x + kAutoOffMouseInset, y + kAutoOffMouseInset,
                                       x + width - kAutoOffMouseInset, y + height - kAutoOffMouseInset));
    }
    addView(button);
}

void CFXOrlempaEditor::addTypeSwitch(int parameter, int x, int y)
{
    // The selector gets its property and image at construction, so the image must already be
    // loaded.
    auto* selector =
        new CTypeSwitch(CRect(x, y, x + kTypeSwitchWidth, y + kTypeSwitchHeight),
                        mOrlempa ? mOrlempa->getParameterProperty(parameter) : nullptr, gOrlempaButtonBar);
    selector->setMouseEnabled(gOrlempaButtonBar != nullptr);
    addView(selector);
}

void CFXOrlempaEditor::createControls()
{
    // The dial factories take a property, while the add helpers take a row and look it up
    // themselves. This gives the dials the same null result when there is no effect.
    auto parameter = [this](int row) { return mOrlempa ? mOrlempa->getParameterProperty(row) : nullptr; };
    addSwitch(L::kAutoOff, 646, 48, kOnOffWidth, kOnOffHeight, gOrlempaOnOff, true);
    createBIGDial(278, 188, 318, 313, parameter(L::kMix), false);
    createDial(197, 111, 238, 155, parameter(L::kTone), false, false);
    addMiniKnob(L::kHorn, 246, 136);
    createDial(457, 111, 398, 155, parameter(L::kDistortion), false, false);
    addMiniKnob(L::kVintage, 436, 136);
    addSwitch(L::kInput, 340, 383, kDipWidth, kDipHeight, gOrlempaHorizDip, false);
    createDial(197, 353, 238, 336, parameter(L::kHumAmount), false, false);
    addSwitch(L::kHumType, 273, 355, kDipWidth, kDipHeight, gOrlempaHorizDip, false);
    addSwitch(L::kHumPre, 204, 399, kPrePostWidth, kPrePostHeight, gOrlempaPrePost, true);
    // The rumble group uses the same y values as the hum group above (353 and 336, 355, 399), so
    // the two line up; move them together.
    createDial(457, 353, 398, 336, parameter(L::kRumble), false, false);
    addSwitch(L::kRumbleType, 413, 355, kDipWidth, kDipHeight, gOrlempaHorizDip, false);
    addSwitch(L::kRumblePre, 464, 399, kPrePostWidth, kPrePostHeight, gOrlempaPrePost, true);
    createDial(500, 277, 429, 270, parameter(L::kEngine), false, false);
    addSwitch(L::kEngineSpeed, 443, 291, kDipWidth, kDipHeight, gOrlempaHorizDip, false);
    createDial(500, 187, 429, 224, parameter(L::kNoiseAmount), false, false);
    addMiniKnob(L::kNoiseType, 478, 205);
    addSwitch(L::kNoisePre, 545, 201, kPrePostWidth, kPrePostHeight, gOrlempaPrePost, true);
    createDial(327, 80, 318, 131, parameter(L::kAge), false, false);
    addMiniKnob(L::kAgeOffset, 379, 102);
    createDial(155, 187, 207, 224, parameter(L::kCrackleAmount), false, false);
    addMiniKnob(L::kCrackleLowCut, 186, 234);
    addTypeSwitch(L::kCrackleType, 202, 205);
    addSwitch(L::kCracklePre, 124, 201, kPrePostWidth, kPrePostHeight, gOrlempaPrePost, true);
    // Scratch repeats the five crackle controls at the same x values, but not at one fixed
    // distance: the dial sits 90 lower (187 to 277), the low cut knob only 28 (234 to 262). One
    // offset cannot place the group.
    createDial(155, 277, 207, 271, parameter(L::kScratchAmount), false, false);
    addMiniKnob(L::kScratchLowCut, 186, 262);
    addTypeSwitch(L::kScratchType, 202, 286);
    addSwitch(L::kScratchPre, 124, 291, kPrePostWidth, kPrePostHeight, gOrlempaPrePost, true);
}

}   // namespace Meruv
