// The base class of every effect's editor view: the effect, its preset source and the knob factory.
#pragma once

#include "CSingleFXPresetInterface.h"
#include "CViewContainer.h"
#include "Meruv_AnimKnob.h"
#include "ParameterProperty.h"

#include <atomic>

class CInsertFX;

namespace Meruv {

class CBitmap;
class Meruv_TextEdit;

// The shared knob filmstrips: "NormalDial.png" (65 frames, the knobs of createDial) and
// "BigDial.png" (128 frames, for large knobs an editor places itself). Loaded by the first editor
// view of the process, shared by reference count, freed by the last one (releaseGlobalBitmap).
extern CBitmap* gNormalDial;
extern CBitmap* gBigDial;

// An effect creates its editor view (a subclass) in its getEditor() on the main thread and owns it
// for its whole life; the editor wrapper puts the view into each new frame, sizes it to the
// background, asks it for its preset interface and its system-page views, tells it when the editor
// has been built (notifyOpen) and passes every idle tick on (onIdle). The view survives closing:
// its child views stay in it from one opening to the next.
//
// The current preset name has one store, the name field of the view's preset interface; the view's
// name property (a text property) points at it. The view tells its effect that it exists, so the
// effect reads and writes the name here (and keeps a name of its own only while no view exists).
//
// Threads: everything on the main thread, except isEditorOpen(), which the effect reads on the
// audio thread before it feeds its editor view.
class CFXGenericEditor : public CViewContainer
{
public:
    static constexpr int kNormalDialFrames = 65;
    static constexpr int kBigDialFrames = 128;
    static constexpr int kValueBoxWidth = 60;
    static constexpr int kValueBoxHeight = 14;
    static constexpr long kBigDialTag = 110;
    static constexpr long kBigDialBoxTag = 109;
    static constexpr float kBigDialHitRadius = 60.0f;

    // Transparent and empty; opens the bundle's archive for the shared filmstrips.
    explicit CFXGenericEditor(CInsertFX* effect);
    // Releases the child views and the view's references to the shared filmstrips.
    ~CFXGenericEditor() override;
    CFXGenericEditor(const CFXGenericEditor&) = delete;
    CFXGenericEditor& operator=(const CFXGenericEditor&) = delete;

    // The mouse area follows the size.
    void setViewSize(const CRect& rect, bool invalid = true) override;
    bool isTypeOf(const char* name) const override;
    // An effect has one editor view, which holds the effect's preset name: it is never copied.
    CView* newCopy() const override { return nullptr; }
    const char* getClassName() const override { return "CFXGenericEditor"; }

    // What an effect editor may offer. Views for the system page: new ones for each opening (the
    // page adds and releases them), null for an index it does not use.
    virtual int getNumSyspageViews() { return 0; }
    virtual CView* getSyspageView(int) { return nullptr; }
    virtual CSingleFXPresetInterface* getPresetInterface() { return &mPresetInterface; }
    // Audio thread: called by effects that feed their view, after each block while the editor is
    // open; must not touch the view tree.
    virtual void notifyProcessedSamples(long) {}
    // Main thread, every 25 ms idle tick of the open editor.
    virtual void onIdle() {}
    // Main thread, once the editor wrapper has built the editor around this view.
    virtual void notifyOpen() { mEditorOpen = true; }

    // A knob of the normal filmstrip at (x, y) and a 60 x 14 value box at (valueX, valueY), both
    // on the parameter; nothing for a null parameter. List parameters (unit type 13) get a
    // stepped knob with one step per entry. beatTime gives the box a menu of note lengths.
    void createDial(int x, int y, int valueX, int valueY, Tarsis::ParameterProperty* parameter, bool useSnap,
                    bool beatTime);
    // The same, handing back the knob through knob and the value box through box, each only when
    // that pointer is not null. A null parameter creates nothing and leaves both as they were.
    void createDial(CView** knob, CView** box, int x, int y, int valueX, int valueY,
                    Tarsis::ParameterProperty* parameter, bool useSnap, bool beatTime);

    // A knob of the big filmstrip with its top-left at (x, y), and a 60 x 14 value box at (valueX,
    // valueY), both on the parameter; nothing for a null parameter. Snapping to the middle on demand.
    void createBIGDial(int x, int y, int valueX, int valueY, Tarsis::ParameterProperty* parameter,
                       bool useSnap);
    // The knob settings of the factories above for a filmstrip of frameCount frames with its
    // top-left at (x, y): snap point 0.5 (dead zone 0.1, on with useSnap), zoom 10, circular,
    // smoothed, stepped with one step per entry for list parameters (unit type 13). An editor that
    // makes a knob of its own class starts from these.
    static void fillKnobInfo(Meruv_AnimKnob::CInfo& knob, int x, int y, Tarsis::ParameterProperty* parameter,
                             CBitmap* bitmap, int frameCount, bool useSnap);
    // The value box of the factories: normal font at 12 points in the display text colour, digits
    // shown, transparent. Not added to the view.
    static Meruv_TextEdit* newValueBox(const CRect& rect, long tag, Tarsis::ParameterProperty* parameter);

    // The current preset name store (128 bytes with the terminating zero).
    char* getPresetName();
    // Copies the name into the store (cut to 127 characters), then tells the name property's
    // listeners, also when the name did not change.
    void setPresetName(const char* name);

    // The bundle's archive as the current one, for loading images by name (getCBitmap), and closed
    // again. Instances on other threads wait from open to close; keep the two close together.
    static void openResources();
    static void closeResources();
    // Between openResources and closeResources: a reference to the shared bitmap of the global,
    // loaded from the archive by name when the global is empty. The global stays null when the
    // image cannot be loaded.
    static void takeGlobalBitmap(CBitmap** global, const char* name);
    // Gives one reference of the shared bitmap back; the last one also clears the global.
    static void releaseGlobalBitmap(CBitmap** global);

    // Set by notifyOpen, cleared by the editor wrapper when the editor closes. Any thread.
    bool isEditorOpen() const { return mEditorOpen; }
    // The wrapper calls it when the editor closes, before the views leave the frame. Editors whose
    // effect calls them from processing wait here for the block in progress.
    virtual void clearEditorOpen() { mEditorOpen = false; }

    CInsertFX* getEffect() const { return mEffect; }
    const char* getEffectName() const { return mEffectName; }
    Tarsis::ParameterProperty* getNameProperty() { return &mNameProperty; }

    // Gives a value box the factories' look.
    static void styleValueBox(Meruv_TextEdit* box);
    // The factories' 60 x 14 value box at (x, y) on the parameter, added to the view; with beatTime
    // it has the menu of note lengths.
    Meruv_TextEdit* addValueBox(int x, int y, Tarsis::ParameterProperty* parameter, bool beatTime);

protected:
    CInsertFX* mEffect;
    char mEffectName[64] = {};
    Tarsis::ParameterProperty mNameProperty;
    CSingleFXPresetInterface mPresetInterface;
    std::atomic<bool> mEditorOpen{false};
};

}   // namespace Meruv
