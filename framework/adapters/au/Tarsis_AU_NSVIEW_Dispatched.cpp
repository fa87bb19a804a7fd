// Tarsis_AU_NSVIEW_Dispatched: attaching, sizing and detaching the plug-in's editor.
#include "Tarsis_AU_NSVIEW_Dispatched.h"

#include "TarsisAU.h"

// Opens, resizes and closes the plug-in's editor by sending commands through the dispatcher
// fetched from the unit. setSuperview records the new parent and calls viewDidMoveToSuperview,
// which attaches or closes according to the parent and mAttached. That flag pairs each open with
// one close, the destructor covering a view that is dropped while attached.
Tarsis_AU_NSVIEW_Dispatched::Tarsis_AU_NSVIEW_Dispatched(Tarsis::TarsisOS* plugin, AudioUnit unit,
                                                         double width, double height)
    : mAudioUnit(unit), m_thePlugin(plugin)
{
    mFrame.width = width;
    mFrame.height = height;
    TarsisAUEditorDispatcherProc dispatcher = nullptr;
    UInt32 size = sizeof(dispatcher);
    if (AudioUnitGetProperty(unit, Tarsis::TarsisAU::kPropertyEditorDispatcher, kAudioUnitScope_Global, 1,
                             &dispatcher, &size) == noErr &&
        size == sizeof(dispatcher)) {
        m_dispatcher = dispatcher;
    }
}

Tarsis_AU_NSVIEW_Dispatched::~Tarsis_AU_NSVIEW_Dispatched()
{
    if (mAttached && m_dispatcher != nullptr) {
        m_dispatcher(m_thePlugin, kAUEditorClose, nullptr, nullptr, nullptr);
    }
}

void Tarsis_AU_NSVIEW_Dispatched::attach()
{
    int32_t width = 0;
    int32_t height = 0;
    // The size is asked for before the editor opens; a refusal gives an empty 0 by 0 frame.
    if (!m_dispatcher(m_thePlugin, kAUEditorSize, nullptr, &width, &height)) {
        width = 0;
        height = 0;
    }
    m_dispatcher(m_thePlugin, kAUEditorOpen, mSuperview, nullptr, nullptr);
    // Replaces the host's preferred size with the editor's own, and comes after the open so that
    // the resize reaches an open editor.
    setFrame({0.0, 0.0, double(width), double(height)});
    mAttached = true;
}

void Tarsis_AU_NSVIEW_Dispatched::setFrame(const TarsisAUViewRect& frame)
{
    mFrame = frame;
    if (m_thePlugin != nullptr && m_dispatcher != nullptr) {
        int32_t width = static_cast<int32_t>(frame.width);
        int32_t height = static_cast<int32_t>(frame.height);
        m_dispatcher(m_thePlugin, kAUEditorResize, nullptr, &width, &height);
    }
    display();
}

void Tarsis_AU_NSVIEW_Dispatched::setSuperview(void* nativeParent)
{
    if (nativeParent == mSuperview) {
        return;
    }
    if (nativeParent != nullptr && mSuperview != nullptr) {
        // Moving between windows: leave the old one first.
        mSuperview = nullptr;
        // With the parent null this closes the editor. Without it mAttached would stay true, and
        // the call below would not open the editor in the new window.
        viewDidMoveToSuperview();
    }
    mSuperview = nativeParent;
    viewDidMoveToSuperview();
}

void Tarsis_AU_NSVIEW_Dispatched::viewDidMoveToSuperview()
{
    if (mSuperview != nullptr) {
        // attach calls the dispatcher unchecked, so the test has to be made here.
        if (!mAttached && m_dispatcher != nullptr) {
            attach();
        }
    } else if (mAttached) {
        // mAttached is set only by attach, which needs a dispatcher, so none is tested for here.
        m_dispatcher(m_thePlugin, kAUEditorClose, nullptr, nullptr, nullptr);
        mAttached = false;
    }
}
