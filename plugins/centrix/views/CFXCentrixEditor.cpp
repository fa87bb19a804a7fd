// CFXCentrixEditor: the shared power-button image and the layout of the five controls.
#include "CFXCentrixEditor.h"

#include "CBitmap.h"
#include "CFXCentrix.h"
#include "CFontDesc.h"
#include "COptionMenu.h"
#include "CentrixParameters.h"
#include "DisplayColors.h"
#include "Meruv_ActionButton.h"

#include <cstring>

namespace Meruv {

namespace {

// Builds the Centrix editor's five controls, each bound to the parameter the effect returns for
// its row. The constructor takes the button image before laying out the controls, because the
// listen button receives the pointer when it is made; the destructor works in the opposite order.
// The pointer is one per process, shared by all editors.
CBitmap* gOnOffButton = nullptr;

}   // namespace

CFXCentrixEditor::CFXCentrixEditor(Centrix::CFXCentrix* effect) : CFXGenericEditor(effect), mCentrix(effect)
{
    setMouseEnabled(true);
    openResources();
    takeGlobalBitmap(&gOnOffButton, "OnOff_Button.png");
    closeResources();
    prepareControls();
}

CFXCentrixEditor::~CFXCentrixEditor()
{
    // The button holds the image without a reference of its own: it goes first.
    removeAll(true);
    releaseGlobalBitmap(&gOnOffButton);
}

bool CFXCentrixEditor::isTypeOf(const char* name) const
{
    return name != nullptr &&
           (std::strcmp(name, "CFXCentrixEditor") == 0 || CFXGenericEditor::isTypeOf(name));
}

void CFXCentrixEditor::prepareControls()
{
    // The lookup is by numeric ID; passing a row works because the parameter table keeps the two
    // equal.
    auto parameter = [this](int row) { return mCentrix ? mCentrix->getParameterProperty(row) : nullptr; };
    createBIGDial(280, 112, 320, 237, parameter(Centrix::kMix), false);
    createDial(166, 233, 218, 227, parameter(Centrix::kSplitFreq), false, false);
    createDial(492, 243, 422, 227, parameter(Centrix::kStereoLevel), false, false);

    // The cast only satisfies the menu's parameter type: the name table is constant and must not
    // be written through it.
    auto* slope = new COptionMenu(CRect(320, 278, 380, 292), parameter(Centrix::kSlope),
                                  const_cast<const char**>(Centrix::gSlopeNameTable), Centrix::gNumSlopes);
    slope->setTransparency(true);
    slope->setFont(kNormalFont, 12);
    slope->setFontColor(kDisplayTextColor);
    addView(slope);

    auto* listen = new Meruv_ActionButton(CRect(171, 279, 203, 308), parameter(Centrix::kListenMono),
                                          gOnOffButton, 29, true, 1.0f);
    // With no image the button is still added, but takes no mouse input.
    listen->setMouseEnabled(gOnOffButton != nullptr);
    addView(listen);
}

}   // namespace Meruv
