// An output element: the buffers a render writes into.
#pragma once

#include "AUIOElement.h"

class AUOutputElement : public AUIOElement
{
public:
    explicit AUOutputElement(AUBase* audioUnit) : AUIOElement(audioUnit) {}

    // Render thread: the host's buffers when it gave some for this render, else own memory.
    AudioBufferList& PrepareBuffer(UInt32 frames);
    // Render thread: the next PrepareBuffer uses these (cleared after the render).
    void SetBufferList(const AudioBufferList& external);
    void ClearExternalBuffers() { mUsesExternal = false; }

private:
    bool mUsesExternal = false;
};
