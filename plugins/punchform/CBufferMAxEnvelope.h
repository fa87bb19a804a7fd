// The maximum of a sliding window of recent levels, as the transient detector reads it.
#pragma once

#include <memory>

namespace libFX {

// Every step writes one level (>= 0) into the window of the last ring-length steps (zeros before the
// first) and answers the current maximum. A level above the current maximum becomes the maximum at
// once; otherwise the maximum is brought up to date with the whole window on every second such step
// (the age rule), so it may hold a level that has just left the window for one step. Detector
// settings depend on exactly this lag.
//
// The window's maximum is kept in segments of one window length: a running maximum over the current
// segment and the suffix maxima of the previous one, so each step costs a few comparisons and a
// finished segment one backward pass, whatever the window length.
//
// A block of steps runs on a Cursor (the window's state in local variables, which the compiler
// keeps in registers): take it with cursor(), step it, give it back with store().
//
// Threads: steps and reset on the audio thread; setSampleRate (allocates) where processing is held off.
class CBufferMAxEnvelope
{
public:
    struct Cursor
    {
        float* segment;        // the current segment's levels
        float* previousTail;   // [j]: maximum of the previous segment from j on; [length] = 0
        int length;
        int position;   // in the current segment
        int age;
        float segmentMaximum;   // of the current segment so far
        float maximum;

        inline float step(float level);
    };

    // The window for 44100 Hz; windowMs is cut to whole milliseconds.
    explicit CBufferMAxEnvelope(float windowMs);

    // Rates that are not positive are ignored. A new window, empty.
    void setSampleRate(float rate);
    // Empties the window: zeros, maximum and age 0.
    void reset();

    Cursor cursor() const;
    void store(const Cursor& cursor);
    // One step outside a block.
    float step(float level);

    int getRingLength() const { return mRingLength; }
    float getWindowMs() const { return mWindowMs; }

private:
    void allocate(int length);
    // The suffix maxima of a finished segment.
    static void finishSegment(const float* segment, float* previousTail, int length);

    float mWindowMs;
    int mRingLength = 0;
    int mAge = 0;
    float mMaximum = 0.0f;
    int mPosition = 0;
    float mSegmentMaximum = 0.0f;
    std::unique_ptr<float[]> mSegment;
    std::unique_ptr<float[]> mPreviousTail;
};

inline float CBufferMAxEnvelope::Cursor::step(float level)
{
    segment[position] = level;
    segmentMaximum = level > segmentMaximum ? level : segmentMaximum;
    const float tail = previousTail[position + 1];
    const float windowMaximum = segmentMaximum > tail ? segmentMaximum : tail;
    if (++position == length) {
        finishSegment(segment, previousTail, length);
        position = 0;
        segmentMaximum = 0.0f;
    }

    int lastAge = age;
    if (level > maximum) {
        maximum = level;
        lastAge = 0;
    }
    age = lastAge + 1;
    if (lastAge > 0) {
        maximum = windowMaximum;
        age = 0;
    }
    return maximum;
}

}   // namespace libFX
