// Tarsis_VST3_EditorView: opening, closing and feeding the editor in the host's window.
#include "Tarsis_VST3_EditorView.h"

#include "CEditorIdleEventLoop.h"
#include "CFrame.h"
#include "CMeruvineEditor.h"
#include "CRunLoopFdHandler.h"
#include "CRunLoopTicker.h"
#include "CX11Frame.h"
#include "CX11Platform.h"
#include "IFrame.h"
#include "Tarsis_VST3.h"

#include <cstring>

using namespace Steinberg;

namespace {

// Opens the plug-in's editor in an X11 window supplied by the host and passes sizes, wheel moves
// and keys between the two. The host may give the frame, and with it the run loop, before or after
// attaching, so both attached and setFrame offer the loop to the ticker and try to watch the
// display. Flags record what has been started, so that removed, componentTerminated and the
// destructor can each undo it once. A size asked for by the editor goes to the host first and
// comes back through onSize.
ViewRect editorRect(Meruv::CMeruvineEditor* editor)
{
    ViewRect rect{0, 0, 0, 0};
    Meruv::CRect* screen = nullptr;
    if (editor != nullptr && editor->getRect(&screen) && screen != nullptr) {
        rect.right = static_cast<int32>(screen->right);
        rect.bottom = static_cast<int32>(screen->bottom);
    }
    return rect;
}

}   // namespace

Tarsis_VST3_EditorView::Tarsis_VST3_EditorView(Tarsis_VST3* component, Meruv::CMeruvineEditor* editor)
    : mComponent(component), mEditor(editor)
{
    const ViewRect initial = editorRect(editor);
    setRect(initial);
    // Keeps the component alive until the destructor's release, since the view calls it while
    // closing.
    mComponent->addRef();
    mComponent->addOpenView(this);
}

Tarsis_VST3_EditorView::~Tarsis_VST3_EditorView()
{
    closeEditor();
    // Clearing the frame also stops the display watch, withdraws the run loop from the ticker and
    // drops its reference.
    setFrame(nullptr);
    mComponent->removeOpenView(this);
    // Must come last: this may be the reference that keeps the component alive, and removeOpenView
    // still needs it.
    mComponent->release();
}

tresult PLUGIN_API Tarsis_VST3_EditorView::isPlatformTypeSupported(FIDString type)
{
    if (type != nullptr && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0) {
        return kResultTrue;
    }
    return kResultFalse;
}

tresult PLUGIN_API Tarsis_VST3_EditorView::attached(void* parent, FIDString type)
{
    if (isPlatformTypeSupported(type) != kResultTrue || parent == nullptr) {
        return kResultFalse;
    }
    if (isAttached()) {
        return kResultFalse;   // the host must remove the view first
    }
    // The timers the editor's open installs (idle list, toolkit timers) go to the bundle's editor
    // loop, which the host's run loop ticks from now on.
    Tarsis::CEditorIdleEventLoop& loop = Tarsis::CEditorIdleEventLoop::bundleLoop();
    loop.setUIThread();
    Core::setCurrentEventLoop(&loop);
    // Without a run loop yet, setFrame makes the offer later. The flag pairs each addRunLoop with
    // one removeRunLoop.
    if (mRunLoop != nullptr && !mRunLoopOffered) {
        Tarsis::CRunLoopTicker::bundleTicker().addRunLoop(mRunLoop);
        mRunLoopOffered = true;
    }
    if (!mTicksComponent) {
        mComponent->startEditorTicks();
        mTicksComponent = true;
    }
    // The backend must be in place before the editor opens its window; one that is already
    // installed is kept.
    if (Meruv::IFrame::getPlatformFactory() == nullptr) {
        Meruv::X11::CX11Platform::install();
    }
    if (mEditor != nullptr) {
        mEditor->open(parent);
        mFrame = mEditor->getFrame();
    }
    const tresult result = CPluginView::attached(parent, type);
    // Needs the frame fetched after open, so it cannot run any earlier in this method.
    watchDisplay();
    return result;
}

tresult PLUGIN_API Tarsis_VST3_EditorView::removed()
{
    unwatchDisplay();
    // Comes before the base class's removed, because closeEditor closes the editor only while
    // isAttached() holds.
    closeEditor();
    if (mRunLoopOffered) {
        Tarsis::CRunLoopTicker::bundleTicker().removeRunLoop(mRunLoop);
        mRunLoopOffered = false;
    }
    return CPluginView::removed();
}

void Tarsis_VST3_EditorView::closeEditor()
{
    if (mTicksComponent) {
        mComponent->stopEditorTicks();
        mTicksComponent = false;
    }
    mFrame = nullptr;
    if (mEditor != nullptr && isAttached()) {
        mEditor->close();
    }
}

void Tarsis_VST3_EditorView::componentTerminated()
{
    unwatchDisplay();
    closeEditor();
    // The view can outlive the plug-in while the host still holds it. With no editor, later calls
    // to removed, onSize or requestSize leave the plug-in alone.
    mEditor = nullptr;
}

tresult PLUGIN_API Tarsis_VST3_EditorView::setFrame(IPlugFrame* frame)
{
    // Has to precede the release below, since the handler is unregistered through mRunLoop.
    unwatchDisplay();
    if (mRunLoop != nullptr) {
        if (mRunLoopOffered) {
            Tarsis::CRunLoopTicker::bundleTicker().removeRunLoop(mRunLoop);
            mRunLoopOffered = false;
        }
        mRunLoop->release();
        mRunLoop = nullptr;
    }
    if (frame != nullptr) {
        void* runLoop = nullptr;
        if (frame->queryInterface(Linux::IRunLoop::iid.bytes, &runLoop) == kResultOk && runLoop != nullptr) {
            // A successful queryInterface hands over a reference, which the release above gives
            // back at the next setFrame.
            mRunLoop = static_cast<Linux::IRunLoop*>(runLoop);
            if (isAttached()) {
                Tarsis::CRunLoopTicker::bundleTicker().addRunLoop(mRunLoop);
                mRunLoopOffered = true;
            }
        }
    }
    const tresult result = CPluginView::setFrame(frame);
    watchDisplay();
    return result;
}

void Tarsis_VST3_EditorView::watchDisplay()
{
    // Leaves quietly unless a run loop and an open editor frame both exist, so attached and
    // setFrame can call it in either order. An existing handler is kept rather than registered
    // twice.
    if (mDisplayHandler != nullptr || mRunLoop == nullptr || mFrame == nullptr) {
        return;
    }
    auto* window = dynamic_cast<Meruv::X11::CX11Frame*>(mFrame->getOSFrame());
    if (window == nullptr || !window->isOpen()) {
        return;
    }
    const int fd = window->getWindow().connectionFd();
    if (fd < 0) {
        return;
    }
    mDisplayHandler = new Tarsis::CRunLoopFdHandler(&Tarsis_VST3_EditorView::onDisplayReadable, this);
    if (mRunLoop->registerEventHandler(mDisplayHandler, fd) != kResultTrue) {
        // The run loop refused the handler, so it is dropped and the pointer cleared; a later call
        // can then try again.
        mDisplayHandler->cancel();
        mDisplayHandler->release();
        mDisplayHandler = nullptr;
    }
}

void Tarsis_VST3_EditorView::unwatchDisplay()
{
    if (mDisplayHandler == nullptr) {
        return;
    }
    // The handler was built with a plain pointer to this view, so it has to be shut down before
    // the view goes away.
    mDisplayHandler->cancel();
    if (mRunLoop != nullptr) {
        mRunLoop->unregisterEventHandler(mDisplayHandler);
    }
    mDisplayHandler->release();
    mDisplayHandler = nullptr;
}

void Tarsis_VST3_EditorView::onDisplayReadable(void* self)
{
    auto* view = static_cast<Tarsis_VST3_EditorView*>(self);
    if (view->mFrame == nullptr) {
        return;
    }
    if (auto* window = dynamic_cast<Meruv::X11::CX11Frame*>(view->mFrame->getOSFrame())) {
        window->processEvents();
    }
}

tresult PLUGIN_API Tarsis_VST3_EditorView::onSize(ViewRect* newSize)
{
    const tresult result = CPluginView::onSize(newSize);
    // Only the answer to a pending request resizes the editor. After a request for 800 x 600, a
    // call with 1024 x 768 updates the view alone and leaves the request pending.
    if (newSize != nullptr && mSizeRequested && newSize->getWidth() == mRequestedSize.getWidth() &&
        newSize->getHeight() == mRequestedSize.getHeight()) {
        mSizeRequested = false;
        if (mEditor != nullptr && isAttached()) {
            mEditor->setSize(newSize->getWidth(), newSize->getHeight());
        }
    }
    return result;
}

bool Tarsis_VST3_EditorView::requestSize(int width, int height)
{
    if (mEditor == nullptr || !isAttached() || plugFrame == nullptr) {
        return false;
    }
    mRequestedSize = {0, 0, width, height};
    // Set before resizeView because the host may call onSize from inside it, and onSize must
    // already recognise the size.
    mSizeRequested = true;
    // The host receives a copy, so a change it makes to the rectangle cannot alter the size that
    // onSize compares with.
    ViewRect asked = mRequestedSize;
    if (plugFrame->resizeView(this, &asked) != kResultTrue) {
        mSizeRequested = false;   // refused: the editor and the host's window keep their size
        return false;
    }
    // A host that agreed without calling onSize (it may call it later with the same size).
    if (mSizeRequested) {
        // A flag still set means no matching onSize has arrived, so it is called here. If the host
        // calls later with the same size, the flag is clear and the editor is not resized again.
        ViewRect agreed = mRequestedSize;
        onSize(&agreed);
    }
    return true;
}

tresult PLUGIN_API Tarsis_VST3_EditorView::onWheel(float distance)
{
    if (mEditor == nullptr || mFrame == nullptr) {
        return kResultFalse;
    }
    return mEditor->onWheel(distance) ? kResultTrue : kResultFalse;
}

Meruv::MeruvKeyCode Tarsis_VST3_EditorView::makeKeyCode(char16 key, int16 keyCode, int16 modifiers)
{
    Meruv::MeruvKeyCode code;
    code.virt = static_cast<uint8_t>(keyCode & 0xFF);
    char16 character = key;
    if (character == 0 && keyCode >= 128) {
        // Key code 131 gives 131 - 80 = 51, the character '3'. Codes from 208 up give 128 or more
        // and are dropped by the test below.
        character = static_cast<char16>(keyCode - 0x50);   // '0' plus the distance from 128
    }
    // Only a character that is one byte in UTF-8 reaches the views.
    if (character != 0 && character < 0x80) {
        code.character = character;
    }
    uint8_t modifier = 0;
    // Each host bit is translated on its own, so 5 (1 + 4) becomes Shift plus Command.
    if (modifiers & 1) {
        modifier |= Meruv::kKeyModifierShift;
    }
    if (modifiers & 2) {
        modifier |= Meruv::kKeyModifierAlternate;
    }
    if (modifiers & 4) {
        modifier |= Meruv::kKeyModifierCommand;
    }
    if (modifiers & 8) {
        modifier |= Meruv::kKeyModifierControl;
    }
    code.modifier = modifier;
    return code;
}

tresult PLUGIN_API Tarsis_VST3_EditorView::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    if (mFrame == nullptr) {
        return kResultFalse;
    }
    Meruv::MeruvKeyCode code = makeKeyCode(key, keyCode, modifiers);
    // Only an answer of 1 counts as handled; any other is reported as kResultFalse, which leaves
    // the key to the host.
    return mFrame->onKeyDown(code) == 1 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API Tarsis_VST3_EditorView::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    if (mFrame == nullptr) {
        return kResultFalse;
    }
    Meruv::MeruvKeyCode code = makeKeyCode(key, keyCode, modifiers);
    return mFrame->onKeyUp(code) == 1 ? kResultTrue : kResultFalse;
}
