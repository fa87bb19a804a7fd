// What an envelope display tells its owner about edits of the envelope's points.
#pragma once

namespace Meruv {

class Meruv_NPointEnvelopeDisplay;

// Main thread, from the display's mouse handling. No destructor: the display never deletes its
// listener, and owners keep it for as long as the display lives.
class INPointChangeListener
{
public:
    // A drag of a point or a curve starts and ends.
    virtual void NPointBeginEdit(Meruv_NPointEnvelopeDisplay*) {}
    virtual void NPointEndEdit(Meruv_NPointEnvelopeDisplay*) {}
    // A point's time, level or curve was written into the envelope.
    virtual void NPointPerformEdit(Meruv_NPointEnvelopeDisplay* display) = 0;
    virtual void NPointPointRemoved(Meruv_NPointEnvelopeDisplay* display) = 0;
    virtual void NPointPointAdded(Meruv_NPointEnvelopeDisplay* display) = 0;
};

}   // namespace Meruv
