// What an effect may tell the plug-in instance that hosts it.
#pragma once

// Implemented by the plug-in class; the effect never owns it. Any thread, processing included: the
// host adapter queues the news and tells the host from its main thread.
class IInsertFXHostCallback
{
public:
    // A parameter's description changed (its name or range); the instance tells the host.
    virtual void onParameterInfoChanged(const char* id) = 0;

protected:
    ~IInsertFXHostCallback() = default;
};
