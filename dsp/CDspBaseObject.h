// Common base of small mono or stereo processors that work sample by sample.
#pragma once

namespace DSP {

// Turns block operations into per-sample calls: a subclass supplies the one- or two-channel sample
// operation (and its sample rate and reset), and gets the buffer and in-place forms for free.
// Everything runs on the audio thread except setSampleRate, which the owner calls on the main thread
// while the object is not being processed.
class CDspBaseObject
{
public:
    CDspBaseObject() = default;
    virtual ~CDspBaseObject() = default;

    virtual void setSampleRate(float rate);
    virtual float getSampleRate();
    virtual void reset();

    // One stereo sample; the base does nothing.
    virtual void process(float& inL, float& inR, float& outL, float& outR);
    // One mono sample; the base does nothing.
    virtual void process(float& in, float& out);

    // n samples of channels 0 and 1 through the stereo sample operation.
    virtual void processBuffer(float** in, float** out, long n);
    // n samples through the mono sample operation.
    virtual void processBuffer(float* in, float* out, long n);
    virtual void processReplace(float& x);
    virtual void processReplace(float& l, float& r);
    virtual void processBufferReplace(float** io, long n);
    virtual void processBufferReplace(float* io, long n);

    virtual long getLatencySamples();

protected:
    float mSampleRate = 44100.0f;   // Hz
};

}   // namespace DSP
