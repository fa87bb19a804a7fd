// CContentLocationView: the folder box, its two buttons and their fading highlight.
#include "CContentLocationView.h"

#include "CDrawContext.h"
#include "CFileSelector.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "ContentLocation.h"
#include "DisplayColors.h"
#include "IPresetBrowserInterface.h"
#include "SystemOpen.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Meruv {

namespace {

// Paints a folder row and turns presses into folder actions. The path is not kept here: drawing,
// opening and choosing each read it anew through getContentLocationRoot, so the stored setting is
// the one source. A press sets that button's flash to 255 and marks the view dirty; draw then
// lowers both flashes by this step and asks for further drawings until they are at rest. At 10 a
// drawing, 255 takes 26 drawings to reach 0, so the fade's speed follows the redraw rate.
constexpr int kFlashStep = 10;

// Rectangles here take presses on all four edges.
bool inside(const CRect& rect, const CPoint& point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// Backslashes read as "/", and one "/" at the end.
std::string asFolder(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    // The empty test guards back(), which is undefined on an empty string; "C:\Sounds" becomes
    // "C:/Sounds/", and an empty path becomes "/".
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

CColor withMoreAlpha(CColor colour, int more)
{
    // The sum is made in int and capped before narrowing: 100 + 255 gives 255, where a plain 8-bit
    // sum would wrap to 99.
    colour.alpha = uint8_t(std::min(255, int(colour.alpha) + more));
    return colour;
}

}   // namespace

CContentLocationView::CContentLocationView(const CRect& rect, const char* effectName)
    : CView(rect), mEffectName(effectName ? effectName : "")
{
    mTitleRect = CRect(rect.left, rect.top, rect.right, rect.top + 12);
    // On pixel centres, for a one-pixel outline.
    mPathRect = CRect(std::floor(rect.left) + 0.5, std::floor(rect.top + 14) + 0.5,
                      std::floor(rect.right) - 0.5, std::floor(rect.top + 28) - 0.5);
    mSelectRect = CRect(mPathRect.left, mPathRect.bottom + 3, mPathRect.left + 100, mPathRect.bottom + 17);
    mOpenRect = mSelectRect;
    // With rect.left at 10, "Select..." spans x 10.5 to 110.5 and "Open..." 113.5 to 213.5; the
    // gap keeps their inclusive edges from sharing a point.
    mOpenRect.offset(CPoint(mSelectRect.width() + 3, 0));
}

void CContentLocationView::draw(CDrawContext* context)
{
    context->setFont(kNormalFont, 12, 1);
    context->setFontColor(kDisplayColor5);
    context->drawString("Preset Path", mTitleRect, true, kCenterText);

    context->setLineWidth(0.9);
    context->setFrameColor(kDisplayColor2);
    context->drawRect(mPathRect, kDrawStroked);

    // A folder too long for the box shows its end after "...".
    const std::string folder = getContentLocationRoot(mEffectName);
    context->setFont(kNormalFont, 10, 1);
    CRect textRect(mPathRect.left + 3, mPathRect.top, mPathRect.right - 3, mPathRect.bottom);
    // Measured after the size 10 font is set, since the width holds only for the font in force.
    if (context->getStringWidth(folder.c_str()) > textRect.width()) {
        context->drawString("...", textRect, true, kLeftText);
        textRect.left += 12;
        context->drawString(folder.c_str(), textRect, true, kRightText);
    } else {
        context->drawString(folder.c_str(), textRect, true, kLeftText);
    }

    context->line(mSize.left + 0.5, mSize.bottom - 0.5, mSize.right - 0.5, mSize.bottom - 0.5);

    // Taken before the flashes are lowered, so the drawing that brings one to 0 still asks for a
    // last one, which paints the button at rest.
    const bool fading = mSelectFlash > 0 || mOpenFlash > 0;
    context->setFont(kNormalFont, 12, 1);
    context->setFrameColor(kDisplayColor3);
    const struct
    {
        const CRect& rect;
        int flash;
        const char* label;
    } buttons[] = {{mSelectRect, mSelectFlash, "Select..."}, {mOpenRect, mOpenFlash, "Open..."}};
    for (const auto& button : buttons) {
        context->setFillColor(withMoreAlpha(kDisplayColor1, button.flash));
        context->drawRoundRect(button.rect, 2.0f, kDrawFilledAndStroked);
        context->drawString(button.label, button.rect, true, kCenterText);
    }
    mSelectFlash = std::max(0, mSelectFlash - kFlashStep);
    mOpenFlash = std::max(0, mOpenFlash - kFlashStep);
    setDirty(fading);
}

int64_t CContentLocationView::onMouseDown(const CPoint& where, int64_t)
{
    if (inside(mOpenRect, where)) {
        mOpenFlash = 255;
        setDirty(true);
        openFolder();
    } else if (inside(mSelectRect, where)) {
        mSelectFlash = 255;
        setDirty(true);
        chooseFolder();
    }
    return 1;
}

void CContentLocationView::openFolder()
{
    const std::string folder = asFolder(getContentLocationRoot(mEffectName));
    runProcess(folder.c_str());
}

void CContentLocationView::chooseFolder()
{
    CFileSelector panel(mFrame);
    panel.setInitialPath(qAudio::String(std::string(getContentLocationRoot(mEffectName))), true);
    if (!panel.run(CFileSelector::kChooseFolder)) {
        return;
    }
    const std::vector<qAudio::String> chosen = panel.getSelectedFiles();
    if (chosen.empty() || chosen.front().empty()) {
        return;
    }
    // Stored before the notice, so a view that reads the folder on hearing it finds the new one.
    setContentLocationRoot(mEffectName, asFolder(chosen.front().str()).c_str());
    if (mFrame) {
        mFrame->notify(this, kNotifyPresetFolderChanged);
    }
    setDirty(true);
}

}   // namespace Meruv
