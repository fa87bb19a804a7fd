// A band's two-part button: mute on the left half, solo on the right half.
#pragma once

#include "CControl.h"

#include <cstdint>

namespace Spreadmix {
class CFXSpreadmix;
}

namespace Meruv {

// The two halves overlap by 3 pixels and take presses 3 pixels inside their edges. A press toggles
// the half it hit and records which one (getLastAction) before the listener hears of it; the
// editor turns that into the effect's solo/mute handling and copies the effect's flags back
// (setStates). A right press offers "Unmute/Unsolo All". The on frames fade in and out by 20 per
// drawing; a disabled button shows both halves off under a translucent cover.
//
// Without its images a half draws nothing. Main thread.
class CSoloMuteControl : public CControl
{
public:
    enum Action : int
    {
        kNone = 0,
        kSolo = 1,
        kMute = 2
    };
    static constexpr int kFadeStep = 20;
    static constexpr int kMargin = 3;

    // The band's flags from the effect (when there is one); the images are not owned.
    CSoloMuteControl(const CRect& size, CControlListener* listener, long tag, Spreadmix::CFXSpreadmix* effect,
                     int band, CBitmap* soloImage, CBitmap* muteImage);

    void draw(CDrawContext* context) override;
    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const CPoint& where, int64_t buttons) override;
    // The readout of the half under the pointer, as on a move.
    int64_t onMouseEntered(const CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    CView* newCopy() const override { return new CSoloMuteControl(*this); }
    const char* getClassName() const override { return "CSoloMuteControl"; }

    void setStates(bool solo, bool mute);
    bool getSolo() const { return mSolo; }
    bool getMute() const { return mMute; }
    int getLastAction() const { return mLastAction; }
    int getSoloFade() const { return mSoloFade; }
    int getMuteFade() const { return mMuteFade; }
    const CRect& getSoloClickArea() const { return mSoloClickArea; }
    const CRect& getMuteClickArea() const { return mMuteClickArea; }

private:
    void showReadout(const CPoint& where);
    void openUnmuteMenu();

    Spreadmix::CFXSpreadmix* mEffect;
    int mBand;
    CBitmap* mSoloImage;
    CBitmap* mMuteImage;
    CRect mMuteRect;
    CRect mSoloRect;
    CRect mMuteClickArea;
    CRect mSoloClickArea;
    bool mSolo = false;
    bool mMute = false;
    int mLastAction = kNone;
    int mMuteFade = 0;
    int mSoloFade = 0;
};

}   // namespace Meruv
