// CSysPage: the page's views, its buttons and the limiter gain it shows.
#include "CSysPage.h"

#include "CBitmap.h"
#include "CContentLocationView.h"
#include "CCreditsView.h"
#include "CFXEditorWrapper.h"
#include "CFrame.h"
#include "CLimiterView.h"
#include "CMeruvineEditor.h"
#include "ContentLocation.h"
#include "Meruv_ActionButton.h"
#include "ShellLayout.h"
#include "SupportInfo.h"
#include "SystemOpen.h"
#include "TarsisFactory.h"
#include "TarsisOS.h"
#include "qAudioString.h"

#include <cmath>
#include <string>

namespace Meruv {

namespace {

// Converts a position and size into the edges CRect takes: 174, 217, 353, 74 gives a right edge of
// 527 and a bottom edge of 291.
CRect rectAt(double left, double top, double width, double height)
{
    return CRect(left, top, left + width, top + height);
}

}   // namespace

const char* CSysPage::downloadPageAddress()
{
    // Static because the caller gets a pointer into this string; it is built on the first call and
    // stays valid after the return.
    static const std::string address =
        std::string(TARSIS_VENDOR_WEB_SITE) +
        "plugins.php?sub=Ostrander%20Producer%20Suite%20Brimoral%20FX%20Bundle%202&issue=DOWNLOADS";
    return address.c_str();
}

CSysPage::CSysPage(const CRect& rect, CFrame* frame, Tarsis::ParameterProperty* limiterRelease,
                   const char* effectName)
    : CViewContainer(rect, frame, nullptr)
{
    addView(new CCreditsView(rectAt(174, 217, 353, 74)));
    addView(new CContentLocationView(rectAt(175, 44, 350, 50), effectName));
    mLimiterView = new CLimiterView(rectAt(175, 95, 350, 50), limiterRelease);
    addView(mLimiterView);
    // The table reads the image globals while the page is being constructed, so they must be set
    // by then. Each tag is what valueChanged later uses to tell the buttons apart.
    const struct
    {
        const ShellLayout::Box& box;
        long tag;
        CBitmap* image;
    } buttons[] = {{ShellLayout::kUpdateButton, kTagUpdate, gUpdateButton},
                   {ShellLayout::kSupportButton, kTagSupport, gSupportButton}};
    for (const auto& button : buttons) {
        const ShellLayout::Box& box = button.box;
        auto* control =
            new Meruv_ActionButton(rectAt(box.left, box.top, box.width, box.height), this, button.tag,
                                   button.image, ShellLayout::kButtonFrameHeight, true, 1.0f);
        control->setKnobActionStyle(Meruv_ActionButton::kMomentary);
        addView(control);
    }
}

void CSysPage::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    // The rectangle is limited to the page's own area, counted from 0, 0 and not from the page's
    // place in its parent. It works on a copy because the caller's rectangle is const.
    CRect bounded = rect;
    bounded.bound(CRect(0, 0, mSize.width(), mSize.height()));
    CViewContainer::drawBackgroundRect(context, bounded);
}

int64_t CSysPage::onMouseDown(const CPoint& where, int64_t buttons)
{
    // The child views get the event first, but their result is dropped: the page reports the press
    // as captured even where no control was hit.
    CViewContainer::onMouseDown(where, buttons);
    return kMouseDownCaptured;
}

int64_t CSysPage::onMouseMoved(const CPoint& where, int64_t buttons)
{
    CViewContainer::onMouseMoved(where, buttons);
    return kMouseDownCaptured;
}

void CSysPage::valueChanged(CControl* control)
{
    if (!control || control->getValue() >= 0.5f) {
        return;   // a momentary button acts when it is released
    }
    if (control->getTag() == kTagUpdate) {
        runProcess(downloadPageAddress());
    } else if (control->getTag() == kTagSupport && mFrame) {
        // The sample rate, block size and host type come from the plugin, reached through frame
        // and editor; if either link is null, no support file is written.
        CMeruvineEditor* editor = mFrame->getEditor();
        Tarsis::TarsisOS* plugin = editor ? editor->getPlugin() : nullptr;
        if (!plugin) {
            return;
        }
        // The content folder of the bundle's product name, as support knows the product by it.
        qAudio::String text("\n");
        text.append_formated("%s", "-\n- Product specific\n-\n\n");
        text.append_formated("Cont.Locat.: %s\n\n", getContentLocationRoot(getPluginName()));
        dumpSupportFileToDesktop(getPluginName(), plugin->getSampleRate(), plugin->getBlockSize(),
                                 gVersionString, plugin->getHostedPluginType(), text.c_str(), nullptr);
    }
}

void CSysPage::setLimiterGR(float gain)
{
    // A NaN let through here would stay, since each new value is computed from the one shown
    // before.
    if (!mLimiterView || !std::isfinite(gain)) {
        return;
    }
    // The limiter view's gain serves as the smoothing state, so the speed of the return depends on
    // how often this is called. With 1.0 shown, a reading of 0.5 appears at once; readings of 1.0
    // after it give 0.65, then 0.755. The added 1e-19 is lost beside values of that size and
    // counts only next to zero.
    const float shown = mLimiterView->getGain();
    mLimiterView->setGain(gain < shown ? gain : float(shown + 1e-19 + (gain - shown) * 0.3));
}

}   // namespace Meruv
