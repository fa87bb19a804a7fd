// The toolkit's editor of one plug-in instance: opens a frame in the host's view and idles it.
#pragma once

#include <cstdint>

#include "CRect.h"
#include "CriticalSection.h"
#include "IPluginEditor.h"
#include "MeruvKeyCode.h"

namespace Tarsis {
class ParameterProperty;
class TarsisOS;
}   // namespace Tarsis

namespace Meruv {

class CBitmap;
class CFrame;

// Life: constructed closed with its plug-in instance -> open (frame, views, idle list) -> idle
// ticks every 25 ms from the framework's idle list -> close (views and frame released, idle list
// left) -> possibly opened again -> destroyed (by the plug-in instance, which owns it).
//
// Threads: open, close, keys, wheel and sizes come from the host's main thread, idle from the
// idle list's timer on the same loop. The editor lock serialises them: an idle tick try-locks and
// is skipped while close or destruction holds it. notifyProcessedSamples is the audio thread's
// and takes no lock.
class CMeruvineEditor : public Tarsis::IPluginEditor
{
public:
    explicit CMeruvineEditor(Tarsis::TarsisOS* plugin);
    // Leaves the idle list; an editor destroyed while open is closed first, so its frame and views
    // are released.
    ~CMeruvineEditor() override;
    CMeruvineEditor(const CMeruvineEditor&) = delete;
    CMeruvineEditor& operator=(const CMeruvineEditor&) = delete;

    virtual void setParameter(int64_t index, float value);
    // Points rect at the screen rectangle (the rectangle times the scale factor).
    virtual bool getRect(CRect** rect);
    // Creates the frame in parentSystemView, lets the subclass build its views (prepeareGUI),
    // draws once and joins the idle list.
    virtual bool open(void* parentSystemView);
    virtual void close();
    // One idle tick: the frame's redraw, then onIdle. Skipped while close holds the editor lock.
    void idle() override;
    // Draws rect (or the whole frame) straight into the back buffer and shows it.
    virtual void draw(const CRect* rect);
    // True when the frame used the key.
    virtual bool onKeyDown(MeruvKeyCode& keyCode);
    virtual bool onKeyUp(MeruvKeyCode& keyCode);
    // At the last mouse position the frame saw.
    virtual bool onWheel(float distance);
    virtual void onIdle() {}
    // Audio thread. Hook for editors that show levels; must not touch views (use postDirty).
    virtual void notifyProcessedSamples(int64_t sampleCount, double sampleRate);
    virtual void beginEdit(Tarsis::ParameterProperty* property);
    virtual void endEdit(Tarsis::ParameterProperty* property);
    virtual void performEdit(Tarsis::ParameterProperty* property);
    // Records the size the next open uses, and resizes an open frame. The format adapters call it;
    // an editor that wants another size asks with requestSize.
    virtual void setSize(int width, int height);
    // Asks for a new size. While closed it is recorded for the next open (true). While open the
    // host is asked through the plug-in's adapter, which resizes the editor once the host agreed
    // (true); false when the host refused or cannot be asked, and the size stays.
    bool requestSize(int width, int height);
    // Hook: the subclass adds its views to the new frame.
    virtual void prepeareGUI(CFrame* frame);
    virtual bool setBackground(CBitmap* bitmap);
    // Subclasses return a frame subclass.
    virtual CFrame* getNewCreateFrame(const CRect& rect, void* parentSystemView, CMeruvineEditor* editor);
    bool isOpen() override { return mParentSystemView != nullptr; }

    // The host tempo in beats per minute; 0 without a plug-in instance.
    float getEffectTempo() const;
    CPoint& convertWorldToPlugin(CPoint& point) const;
    CPoint& convertPluginToWorld(CPoint& point) const;
    CRect convertPluginToWorld(CRect& rect) const;

    CFrame* getFrame() const { return mFrame; }
    Tarsis::TarsisOS* getPlugin() const { return mPlugin; }
    double getScaleFactor() const { return mScaleFactor; }
    const CRect& getPluginRect() const { return mRect; }

protected:
    void releaseFrame();

    CRect mScreenRect;
    CRect mRect;
    CFrame* mFrame = nullptr;
    void* mParentSystemView = nullptr;
    Tarsis::TarsisOS* mPlugin;
    Core::Threads::CriticalSection mEditorLock;
    double mScaleFactor = 1.0;
};

}   // namespace Meruv
