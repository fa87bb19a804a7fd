// The platform frame's shared part: the backend factory, the clock seam and the paint pass.
#include "IFrame.h"

#include <atomic>

#include "CDrawContext.h"
#include "CFrame.h"
#include "MeruvClock.h"

namespace Meruv {
namespace {

IFrame::Factory gFactory = nullptr;
void* gFactoryContext = nullptr;
// Atomic so that getTicks may read the pointer while setClockSource replaces it. The source is not
// owned and must outlive its installation.
std::atomic<IFrame::IClockSource*> gClockSource{nullptr};

}   // namespace

void IFrame::paint()
{
    if (mFrame == nullptr)
        return;
    CDrawContext* context = mFrame->createDrawContext();
    mFrame->draw(context);
    // Gives back the reference received from createDrawContext, once the frame has finished
    // drawing with it.
    context->forget();
}

IFrame* IFrame::createPlatformFrame(CFrame* frame, const CRect& rect, void* parentSystemView)
{
    if (gFactory == nullptr)
        return nullptr;
    return gFactory(frame, rect, parentSystemView, gFactoryContext);
}

void IFrame::setPlatformFactory(Factory factory, void* context)
{
    // The context is kept uninterpreted and handed to the factory on each call, so it must stay
    // valid while installed.
    gFactory = factory;
    gFactoryContext = context;
}

IFrame::Factory IFrame::getPlatformFactory()
{
    return gFactory;
}

void IFrame::setClockSource(IClockSource* source)
{
    gClockSource.store(source);
}

uint32_t IFrame::getTicks()
{
    // One load serves both the null test and the call, so a concurrent reset to null cannot slip
    // between them.
    IClockSource* source = gClockSource.load();
    if (source != nullptr)
        return source->milliseconds();
    return uint32_t(Meruv_getTicks());
}

}   // namespace Meruv
