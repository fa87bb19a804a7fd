// CTarsisVST2_Editor: the host's editor calls passed to the plug-in's editor.
#include "CTarsisVST2_Editor.h"

#include "CEditorIdleEventLoop.h"
#include "CMeruvineEditor.h"
#include "CX11Platform.h"
#include "IFrame.h"

CTarsisVST2_Editor::CTarsisVST2_Editor(AudioEffect* effect, Meruv::CMeruvineEditor* editor)
    : AEffEditor(effect), mEditor(editor)
{}

CTarsisVST2_Editor::~CTarsisVST2_Editor() = default;

bool CTarsisVST2_Editor::getRect(ERect** rect)
{
    Meruv::CRect* screen = nullptr;
    if (mEditor != nullptr && mEditor->getRect(&screen) && screen != nullptr) {
        mRect.top = static_cast<VstInt16>(screen->top);
        mRect.left = static_cast<VstInt16>(screen->left);
        mRect.bottom = static_cast<VstInt16>(screen->bottom);
        mRect.right = static_cast<VstInt16>(screen->right);
    }
    if (rect != nullptr) {
        *rect = &mRect;
    }
    return true;
}

bool CTarsisVST2_Editor::open(void* parentWindow)
{
    // The opening thread is the UI thread from now on; the timers the editor's open installs
    // (idle list, toolkit timers) go to the loop the host's idle calls tick.
    Tarsis::CEditorIdleEventLoop& loop = Tarsis::CEditorIdleEventLoop::bundleLoop();
    loop.setUIThread();
    Core::setCurrentEventLoop(&loop);
    // The editor's window goes into the host's X11 window, unless a test installed its own backend.
    if (Meruv::IFrame::getPlatformFactory() == nullptr) {
        Meruv::X11::CX11Platform::install();
    }
    AEffEditor::open(parentWindow);
    if (mEditor != nullptr) {
        mEditor->open(parentWindow);
    }
    return true;
}

void CTarsisVST2_Editor::close()
{
    if (mEditor != nullptr) {
        mEditor->close();
    }
    AEffEditor::close();
}

void CTarsisVST2_Editor::idle()
{
    Tarsis::CEditorIdleEventLoop::bundleLoop().idle();
}

bool CTarsisVST2_Editor::onKeyDown(VstKeyCode& keyCode)
{
    if (mEditor == nullptr) {
        return false;
    }
    Meruv::MeruvKeyCode code;
    code.character = keyCode.character;
    code.virt = keyCode.virt;
    code.modifier = keyCode.modifier;
    return mEditor->onKeyDown(code);
}

bool CTarsisVST2_Editor::onKeyUp(VstKeyCode& keyCode)
{
    if (mEditor == nullptr) {
        return false;
    }
    Meruv::MeruvKeyCode code;
    code.character = keyCode.character;
    code.virt = keyCode.virt;
    code.modifier = keyCode.modifier;
    return mEditor->onKeyUp(code);
}

bool CTarsisVST2_Editor::onWheel(float distance)
{
    return mEditor != nullptr && mEditor->onWheel(distance);
}
