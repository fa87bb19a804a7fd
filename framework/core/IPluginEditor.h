// What the instance core needs of a plug-in editor.
#pragma once

namespace Tarsis {

// The toolkit's editor base implements this: the instance owns its editor through it and the
// idle list drives it. Main thread only.
class IPluginEditor
{
public:
    virtual ~IPluginEditor() = default;
    virtual bool isOpen() = 0;   // true while shown in a host view
    virtual void idle() = 0;     // one redraw pass; may join or leave the idle list
};

}   // namespace Tarsis
