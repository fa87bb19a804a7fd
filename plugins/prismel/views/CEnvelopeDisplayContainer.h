// The Prismel editor's envelope page: a tab row over four pages, each with the curve editor of one
// envelope, its depth dials and buttons, and its filter links.
#pragma once

#include "CFilterLinkView.h"
#include "CNPointEnvelope.h"
#include "CViewContainer.h"
#include "Meruv_NPointEnvelopeDisplay.h"

#include <atomic>
#include <vector>

namespace libFX {
class libFXPingPongEnvelope;
}

namespace Prismel {

class CFXFEQ1;
class CEnvelopeDisplay;

// The envelope clipboard of the bundle: shared by every editor of every instance, main thread only.
class CEnvelopeHelper
{
public:
    struct clipboard_t
    {
        int valid = 0;
        char name[32] = {};
        float startLevel = 1.0f;
        std::vector<DSP::CNPointEnvelope::ENV_POINT> points;
    };
    static clipboard_t m_clipboard;
};

// The curve editor of one envelope: a musical time grid, point moves drawn to sixteenth notes, and
// the context menu (Copy, Paste, Invert, Reverse, Reset).
class CEnvelopeDisplay : public Meruv::Meruv_NPointEnvelopeDisplay
{
public:
    CEnvelopeDisplay(const Meruv::CRect& size, CFXFEQ1* effect, int envelope);
    ~CEnvelopeDisplay() override;

    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    void parameterChanged(Tarsis::ParameterProperty* parameter) override;
    void updateEnvelopeState() override;
    void drawGridX(Meruv::CDrawContext* context, Meruv::CRect& r) override;
    // The argument is not used: the visible span is always 1000.
    void setDisplayTime(float ignored) override;
    void handlePointTimeChange(CEnvelopePoint* point, float& time) override;

    // The menu's actions (main thread).
    void copyEnvelope();
    void pasteEnvelope();
    void invertEnvelope();
    void reverseEnvelope();
    void resetEnvelope();

    float getLengthFactor() const { return mLengthFactor; }

protected:
    void applyPostedChanges() override;

private:
    void takeSpeed();

    CFXFEQ1* mEffect;
    libFX::libFXPingPongEnvelope* mPingPong;
    float mLengthFactor = 4.0f;
    int mEnvelopeIndex;
    Tarsis::ParameterProperty* mSpeed = nullptr;
};

// Ten items: seven depth dials dragged vertically, the Enable and Speed buttons and the Offset bar
// dragged horizontally.
class CEnvelopeBottomMenu : public Meruv::CView
{
public:
    static constexpr int kItems = 10;
    struct item_t
    {
        int kind;   // 0 vertical drag, 1 horizontal drag
        int index;
        Meruv::CRect labelRect;
        Meruv::CRect valueRect;
        Meruv::CRect controlRect;
        const char* label;
        Tarsis::ParameterProperty* parameter;
    };

    CEnvelopeBottomMenu(const Meruv::CRect& size, CFXFEQ1* effect, int envelope);

    void draw(Meruv::CDrawContext* context) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override { return new CEnvelopeBottomMenu(*this); }
    const char* getClassName() const override { return "CEnvelopeBottomMenu"; }

    const item_t& getItem(int index) const { return mItems[index]; }

private:
    int itemAt(const Meruv::CPoint& where) const;
    void showReadout(int item);

    item_t mItems[kItems];
    int mDragged = -1;
    int mHovered = -1;
    float mDragStart = 0.0f;
    float mStartValue = 0.0f;
    Meruv::CPoint mLastPoint;
    bool mPressed = false;
    int mEnvelope;
};

// Four toggles side by side that link the envelope to the filters.
class CEnvelopeFFTLinkView : public CFilterLinkView
{
public:
    CEnvelopeFFTLinkView(const Meruv::CRect& size, CFXFEQ1* effect, int envelope);
    const char* getClassName() const override { return "CEnvelopeFFTLinkView"; }
};

// The tab row: picks the page shown, which the effect keeps.
class CEnvelopesTopMenu : public Meruv::CView
{
public:
    CEnvelopesTopMenu(const Meruv::CRect& size, CFXFEQ1* effect);

    void draw(Meruv::CDrawContext* context) override;
    void setVisible(bool visible) override;
    int64_t onMouseDown(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseUp(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseMoved(const Meruv::CPoint& where, int64_t buttons) override;
    int64_t onMouseExited(const Meruv::CPoint& where, int64_t buttons) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override { return new CEnvelopesTopMenu(*this); }
    const char* getClassName() const override { return "CEnvelopesTopMenu"; }

    void setPage(int index, Meruv::CViewContainer* page) { mPages[index] = page; }
    // Shows the page of the effect's stored index and highlights its tab.
    void applyPages();
    const Meruv::CRect& getTab(int index) const { return mTabs[index].rect; }
    int getActive() const { return mActive; }

private:
    struct tab_t
    {
        int index;
        Meruv::CRect rect;
        const char* label;
    };

    CFXFEQ1* mEffect;
    tab_t mTabs[4];
    int mHover = 0;
    int mActive = 0;
    Meruv::CViewContainer* mPages[4] = {};
};

// The page container. Transparent.
class CEnvelopeDisplayContainer : public Meruv::CViewContainer
{
public:
    explicit CEnvelopeDisplayContainer(const Meruv::CRect& size);

    // Each shown curve editor takes its envelope's play position (editor idle).
    void updateEnvelopeState();
    Meruv::CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CEnvelopeDisplayContainer"; }

    CEnvelopeDisplay* getDisplay(int envelope) const { return mDisplays[envelope]; }
    CEnvelopesTopMenu* getTabs() const { return mTabs; }
    CEnvelopeBottomMenu* getBottomMenu(int envelope) const { return mBottomMenus[envelope]; }
    CEnvelopeFFTLinkView* getLinkView(int envelope) const { return mLinkViews[envelope]; }
    Meruv::CViewContainer* getPage(int envelope) const { return mPages[envelope]; }

private:
    friend CEnvelopeDisplayContainer* createEnvelopeContainer(CFXFEQ1* effect);

    CEnvelopeDisplay* mDisplays[4] = {};
    CEnvelopesTopMenu* mTabs = nullptr;
    CEnvelopeBottomMenu* mBottomMenus[4] = {};
    CEnvelopeFFTLinkView* mLinkViews[4] = {};
    Meruv::CViewContainer* mPages[4] = {};
};

// The whole page at (140, 66), 420 x 229 of the editor.
CEnvelopeDisplayContainer* createEnvelopeContainer(CFXFEQ1* effect);

}   // namespace Prismel
