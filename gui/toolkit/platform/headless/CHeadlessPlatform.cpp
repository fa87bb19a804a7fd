// The headless backend: fake clock and event loop, platform frames, scripted menus and text fields.
#include "CHeadlessPlatform.h"

#include <algorithm>

#include "CHeadlessFrame.h"
#include "CTimerObject.h"
#include "IdleList.h"

namespace Meruv {
namespace {

// A pop-up menu whose answer comes from the test's script.
class CHeadlessOptionMenu : public IPlatformOptionMenu
{
public:
    explicit CHeadlessOptionMenu(std::function<COptionMenuChoice(COptionMenu*)> script)
        : mScript(std::move(script))
    {}

    COptionMenuChoice openMenu(COptionMenu* menu) override
    {
        if (!mScript || menu == nullptr)
            return COptionMenuChoice{};
        return mScript(menu);
    }

private:
    std::function<COptionMenuChoice(COptionMenu*)> mScript;
};

// At most this many 25 ms ticks are run to let the idle list and the timer list wind down.
constexpr int kWindDownTicks = 8;

}   // namespace

CHeadlessPlatform::CHeadlessPlatform() : mPreviousLoop(Core::getCurrentEventLoop())
{
    Core::setCurrentEventLoop(&mLoop);
    IFrame::setClockSource(this);
    IFrame::setPlatformFactory(&CHeadlessPlatform::createFrame, this);
}

CHeadlessPlatform::~CHeadlessPlatform()
{
    // The idle list and the timer list keep their timers until a tick finds them without
    // clients; run those ticks here so the next backend starts from installed-nothing.
    for (int tick = 0; tick < kWindDownTicks; ++tick) {
        if (!Tarsis::idleList.isTimerRunning() && !isTimerInstalled())
            break;
        mLoop.advance(25);
    }
    for (CHeadlessFrame* frame : mFrames)
        frame->mPlatform = nullptr;
    if (mTextField != nullptr)
        mTextField->mPlatform = nullptr;   // owned by its edit, which deletes it when editing ends
    mTextField = nullptr;
    IFrame::setPlatformFactory(nullptr, nullptr);
    IFrame::setClockSource(nullptr);
    Core::setCurrentEventLoop(mPreviousLoop);
}

int CHeadlessPlatform::advance(uint32_t milliseconds)
{
    return mLoop.advance(milliseconds);
}

uint32_t CHeadlessPlatform::milliseconds() const
{
    return uint32_t(mLoop.nowMs());
}

IFrame* CHeadlessPlatform::createFrame(CFrame* frame, const CRect& rect, void* parentSystemView,
                                       void* context)
{
    CHeadlessPlatform* platform = static_cast<CHeadlessPlatform*>(context);
    CHeadlessFrame* platformFrame = new CHeadlessFrame(frame, rect, parentSystemView, platform);
    platform->mFrames.push_back(platformFrame);
    return platformFrame;
}

void CHeadlessPlatform::frameDestroyed(CHeadlessFrame* frame)
{
    mFrames.erase(std::remove(mFrames.begin(), mFrames.end(), frame), mFrames.end());
}

IPlatformOptionMenu* CHeadlessPlatform::newOptionMenu()
{
    ++mMenusOpened;
    return new CHeadlessOptionMenu(mMenuScript);
}

IOSTextEdit* CHeadlessPlatform::newTextField(ITextEditCallback* callback, CView* view)
{
    return new CTextField(this, callback, view);
}

CHeadlessPlatform::CTextField::CTextField(CHeadlessPlatform* platform, ITextEditCallback* callback,
                                          CView* view)
    : mPlatform(platform), mCallback(callback), mView(view)
{
    if (mPlatform != nullptr)
        mPlatform->mTextField = this;
}

CHeadlessPlatform::CTextField::~CTextField()
{
    if (mPlatform != nullptr && mPlatform->mTextField == this)
        mPlatform->mTextField = nullptr;
}

void CHeadlessPlatform::CTextField::typeText(const char* text)
{
    mText = text != nullptr ? text : "";
    if (mText.size() > 254)
        mText.resize(254);
}

}   // namespace Meruv
