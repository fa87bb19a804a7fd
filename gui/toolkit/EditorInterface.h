// The operations every editor wrapper (the VST 2 editor) offers beside the toolkit's editor.
#pragma once

namespace Meruv {

// Defaults kept by every wrapper that derives from it; the toolkit itself never calls them.
// Main thread.
class EditorInterface
{
public:
    virtual void doIdleStuff() {}
    // 0: circular knob mode.
    virtual long getKnobMode() const { return 0; }
    virtual void beginEdit(long) {}
    virtual void endEdit(long) {}

    virtual ~EditorInterface() = default;
};

}   // namespace Meruv
