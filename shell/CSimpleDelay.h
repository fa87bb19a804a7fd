// Two-channel whole-sample delay line with a fixed maximum.
#pragma once

// The plug-in class delays by the effect's latency and by the limiter's look-ahead with these,
// so the latency a host sees never changes whichever route the signal takes.
//
// Built, sized and set on the main thread; process and process_no_output run on the audio thread and
// never allocate. setDelay keeps the ring contents: only construction zeroes them.
class CSimpleDelay
{
public:
    explicit CSimpleDelay(int maximum);
    ~CSimpleDelay();

    CSimpleDelay(const CSimpleDelay&) = delete;
    CSimpleDelay& operator=(const CSimpleDelay&) = delete;

    // Position back to 0; the delay is samples, at most the maximum.
    void setDelay(int samples);
    // New zeroed rings of a new maximum; the delay is limited to it and the position restarts.
    // Allocates: main thread, while no block runs.
    void setMaximum(int maximum);
    int getDelay() const { return mDelay; }
    int getMaximum() const { return mMaximum; }

    // Delays both channels by exactly the delay; each output is its input's buffer or does not
    // overlap it. Both channels may share one buffer (a mono host bus).
    // With a delay of 0 or less the input is copied.
    void process(float* inL, float* inR, float* outL, float* outR, int frames);
    // Takes the input into the rings without output, so the ring stays current while another
    // path produces the output.
    void process_no_output(float* inL, float* inR, int frames);

private:
    // out = ring, then ring = in, over count samples; in and out are the same buffer or do not overlap.
    static void exchange(float* ring, const float* in, float* out, int count);

    float* mLeft;
    float* mRight;
    int mDelay = 0;
    int mPosition = 0;
    int mMaximum;
};
