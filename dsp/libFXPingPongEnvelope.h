// Tempo-synchronised envelope: N points rendered into a 2048-value table that is read at
// a song position, forward in every cycle or forward and backward in turn.
#pragma once

#include "CNPointEnvelope.h"

#include <atomic>

namespace libFX {

// The base runs at a fixed 2048 "samples" per second, so a point time of 1000 ms spans
// the whole table: point times are fractions of the envelope length (1000 = all of it),
// whatever the tempo.
//
// Threads: point edits come from the main thread and flag the table; the audio thread
// re-renders it inside processBlock() under the base's lock and reads it. The owner calls
// reset() with the song position of each block, then processBlock(). While it rebuilds a
// whole point list the owner switches rendering off (setUpdateState(false)) so the audio
// thread keeps using the previous table until the new points are complete.
class libFXPingPongEnvelope : public DSP::CNPointEnvelope
{
public:
    static constexpr int kTableSize = 2048;
    // The default point: the whole length, rising from the start level 0 to 1. Its time is
    // fixed (flag bit 0): the editor moves only its level.
    static constexpr ENV_POINT kDefaultPoint{0, 1000.0, 1.0f, 0.0f, kPointTimeFixed};

    using ReadFunction = float (*)(libFXPingPongEnvelope*);

    libFXPingPongEnvelope();

    void init(float levelMin, float levelMax, float timeMin, float timeMax, float curveMin, float curveMax,
              long unused) override;
    // Stores the host rate; the points keep running at the fixed table rate.
    void setSampleRate(float rate) override;
    // Stores the flag only: the points stay linked as a ring for rendering.
    void setLoopMode(bool loop) override;
    // Audio thread: renders the table when it is flagged, then the value at the read
    // position that reset() set. The argument is not used.
    float processBlock(int n) override;
    ENV_POINT* addPoint(int i, const ENV_POINT& point) override;
    void removePoint(int i) override;
    void updatePoint(int i) override;
    void updatePoints() override;
    void clearPoints() override;
    // Audio thread: read position and direction from a song position in samples.
    void reset(double songPositionSamples) override;
    void setStartLevel(float level, bool update) override;
    // The point whose segment holds the play cursor, for the editor; unchanged outputs
    // past the first cycle of a non-looping envelope or outside every segment.
    void getCurrentPosition(int& index, float& fraction) override;
    using DSP::CNPointEnvelope::getValueString_Level;
    void getValueString_Level(float level, char* text) override;
    // The time in real milliseconds at the current tempo and length.
    void getValueString_Time(ENV_POINT* point, float offsetMs, char* text) override;
    // Times are relative to the length, so a tempo change only re-renders.
    void scaleTimesByTempo(float a, float b) override;
    double getEnvSampleLen() override;

    void setLengthQuarterMultiplier(float quarters);
    void setTempo(float bpm);
    // Any thread: every cycle's reading starts this fraction of the table later (-1 .. 1; a
    // negative one starts it earlier, wrapped into the table). Not finite: the last one stays.
    void setOffsetPercent(float percent);
    float getOffsetPercent() const { return mOffsetPercent.load(); }
    // The table start offset of the last setOffsetPercent, 0 .. 2047.
    int getTableStartOffset() const { return mTableStartOffset.load(); }
    // Off keeps the current table through edits; on flags it for rendering.
    void setUpdateState(bool enabled);
    // Samples from a song position to the next cycle start; 0 at tempo 0 or for a cycle
    // shorter than one sample.
    int getCurrentSyncDelta(double songPositionSamples);
    // One default point, start level 0.
    void loadDefaultSettings();

    // Every second cycle reads backward; set by the owner.
    void setPingPongMode(bool pingPong) { mPingPongMode = pingPong; }
    bool isPingPongMode() const { return mPingPongMode; }
    bool isReadingBackward() const { return mReadingBackward; }
    float getReadPosition() const { return mReadPosition; }
    float getCyclesPerSecond() const { return mCyclesPerSecond; }
    const float* getTable() const { return mTable; }

    // Interpolating table readers; 0 for a null envelope.
    static float read_forward(libFXPingPongEnvelope* envelope);
    static float read_backward(libFXPingPongEnvelope* envelope);

private:
    void renderTable();
    // Cycle length in samples, 0 when the envelope cannot cycle (tempo or length 0).
    double cycleSamples() const;
    // Table position 0 .. 2048 of a song position within its cycle.
    double tablePosition(double songPositionSamples, double cycle) const;
    // A table position moved on by the table start offset, wrapped into 0 .. 2048.
    double offsetTablePosition(double position) const;
    void flagForRendering() { mNeedsRendering.store(true); }

    float mTable[kTableSize] = {};
    float mReadPosition = 0.0f;
    float mCyclesPerSecond = 1.0f;
    float mLengthReciprocal = 1.0f;
    float mBeatsPerSecond = 1.0f;
    bool mPingPongMode = false;
    bool mReadingBackward = false;
    float mSampleRate = 44100.0f;
    float mSamplesPerEnvelopeSecond = 44100.0f;
    std::atomic<bool> mRenderingEnabled{true};
    float mEndLevel = 0.0f;
    ReadFunction mReadFunction = read_forward;
    std::atomic<bool> mNeedsRendering{true};
    int mCompletedCycles = 0;   // forward-backward pairs in ping-pong mode
    std::atomic<float> mOffsetPercent{0.0f};
    std::atomic<int> mTableStartOffset{0};
};

}   // namespace libFX
