// The editor shell's settings panel, shown instead of the effect's view while the gear is pressed.
#pragma once

#include "CControlListener.h"
#include "CViewContainer.h"

namespace Tarsis {
class ParameterProperty;
}

namespace Meruv {

class CLimiterView;

// Holds the credits, the effect's content folder (choose another, open it), the output limiter's
// release dial with a gain-reduction bar, and the update and support buttons; the editor wrapper
// adds the views the effect's editor offers for the page after them. No mouse event passes
// through the page to the views below it. Built hidden with every opening of the editor and
// deleted at closing. Main thread.
class CSysPage : public CViewContainer, public CControlListener
{
public:
    static constexpr long kTagUpdate = 0x55504454;    // 'UPDT'
    static constexpr long kTagSupport = 0x53505254;   // 'SPRT'

    CSysPage(const CRect& rect, CFrame* frame, Tarsis::ParameterProperty* limiterRelease,
             const char* effectName);

    void drawBackgroundRect(CDrawContext* context, const CRect& rect) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    // The update button opens the vendor's download page, the support button writes the support
    // file to the desktop; both act when released.
    void valueChanged(CControl* control) override;

    // A new limiter gain (linear) from the wrapper's idle tick: a deeper reduction shows at once, a
    // lighter one follows by 30 % of the distance per reading.
    void setLimiterGR(float gain);

    CLimiterView* getLimiterView() const { return mLimiterView; }

    // The vendor's download page the update button opens.
    static const char* downloadPageAddress();

private:
    CLimiterView* mLimiterView = nullptr;   // one of the page's views
};

}   // namespace Meruv
