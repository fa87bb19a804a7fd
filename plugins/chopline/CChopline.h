// The gate pattern engine: a tempo-synchronous volume gate driven by a two-row pattern of ticks.
#pragma once

#include "CRelaxed.h"
#include "ChoplineLabels.h"

#include <cstdint>

namespace libFX {

// Plays a pattern of up to 128 ticks per row (row 1 gates the left channel, row 2 the right one in
// stereo mode) at a tick length of one note value in the host's tempo. Each tick that is on opens
// the gate at its level for the first part of the tick (the gate length), optionally tied to the
// next tick (link), shuffled, decayed and softened by a one-pole contour filter. The open part ends
// in a 5 ms glide to silence, or to the next tick's level when the gate stays open over the whole
// tick.
//
// Clock: stopped, start pending (restart: a countdown in samples) or running. resyncClock places
// the running clock at a position in samples; process advances it sample by sample; stop() parks
// it at tick 0.
//
// Threads: process, resyncClock, stop and restart run on the audio thread (the effect's wrapper
// drives them). The setters, the pattern edits and notifyPatternChanged come from the main thread
// or from whichever thread changes parameters; getCurrentPostion is read by displays on the main
// thread. There is no lock: every setting, tick field and clock field is one value read and written
// whole, so a block may see a mix of old and new settings or ticks, never a torn value. The setters
// keep their last value for a non-finite argument; nothing allocates after construction.
class CChopline
{
public:
    static constexpr int kMaxTicks = 128;
    static constexpr int kRowCount = 2;
    static constexpr int kModeMono = 0;
    static constexpr int kModeStereo = 1;
    // The gate never moves from closed to open (or back) faster than this, whatever the contour, nor
    // does the mix or the gate's coming in and going when the transport starts and stops: a hard
    // edge on a sustained sound would click.
    static constexpr double kEdgeRampMs = 1.0;

    // One tick of the pattern, as stored and edited.
    struct TickValues
    {
        bool on = true;
        float level = 1.0f;         // 0..1, the gain while the tick's gate is open
        float secondLevel = 1.0f;   // kept and stored; not played
        int32_t link = 0;           // 1: tied to the next tick
        float chainLevel = 1.0f;    // level of the first tick of the tied chain this tick is in
    };

    CChopline();

    CChopline(const CChopline&) = delete;
    CChopline& operator=(const CChopline&) = delete;

    // Settings. Each recomputes what depends on it.
    void setSampleRate(float rate);   // rates that are not positive and finite are ignored
    void setTempo(float bpm);         // likewise
    void setSpeedIndex(int index);    // clamped to the speed table
    void setContour(float contour);   // 0 slow .. 1 fastest
    void setGateLenth(float gate);    // 0: half of each tick open .. 1: the whole tick
    void setShuffle(float shuffle);
    void setMix(float mix);
    void setWidth(float width);
    void setDecay(float decay);
    void setMode(int mode);             // kModeMono or kModeStereo
    void setPatternLength(int ticks);   // clamped to 1..kMaxTicks
    void precalculateProcessData();     // the timing from the current settings

    int getSpeedIndex() const { return mSpeedIndex; }
    int getDelayIndex() const { return mDelayIndex; }
    int getFadeIndex() const { return mFadeIndex; }
    int getPatternLength() const { return mPatternLength; }
    int getMode() const { return mMode; }
    float getMix() const { return mMix; }
    float getContour() const { return mContour; }
    float getWidth() const { return mWidth; }
    float getGateLength() const { return mGateLength; }
    float getDecay() const { return mDecay; }
    float getShuffle() const { return mShuffle; }
    float getSampleRate() const { return mSampleRate; }
    float getTempo() const { return mTempo; }

    // The pattern. Every tick of both rows on, level 1, no link.
    void clearPattern();
    // In mono mode row 2 becomes a copy of row 1. Call after every change of the pattern.
    void notifyPatternChanged();
    // Outside 0..kRowCount-1 / 0..kMaxTicks-1: the cleared tick, and setTick does nothing. setTick
    // keeps the cleared value for a non-finite level, clamps levels to 0..1 and stores link as 0 or 1.
    TickValues getTick(int row, int index) const;
    void setTick(int row, int index, const TickValues& tick);

    // Clock.
    void setEnabled(bool enabled);   // enabling starts the clock after one sample
    void restart(int samples);       // when enabled: start after that many samples
    void stop();
    // Audio thread: places the clock at position (samples from the pattern start, any sign); the
    // smoothed gate jumps to the pattern's value there when resetLevels. A position that is not
    // finite keeps the clock as it is.
    void resyncClock(double position, bool resetLevels);
    // Audio thread: gates the two channel buffers in place. The mix in force comes in (and follows
    // the setting) over kEdgeRampMs.
    void process(float** buffers, int frames);
    // Audio thread, after stop(): lets the gate go over kEdgeRampMs at the gains it stopped with,
    // so a stopping transport does not click; then the buffers pass unchanged.
    void release(float** buffers, int frames);

    void getCurrentPostion(bool& active, int& tick, float& phase) const;
    bool isStartPending() const { return mStartCountdown > 0; }
    bool isEnabled() const { return mEnabled; }
    double getSingleTickSampleLen() const { return mTickLength; }

    static const char* const* getSpeedLabels() { return gQZSpeedLabels; }
    static const char* const* getDelayLabels() { return gQZDelayLables; }
    static const char* const* getFadeInOutLabels() { return gQZFadeInOutLables; }
    // The index of the entry equal to text (case matters); 0 when none is.
    static int getSpeedIndexFromString(const char* text);
    static int getDelayIndexFromString(const char* text);
    static int getFadeIndexFromString(const char* text);
    // Value-text callbacks: the speed label at trunc(value + 0.01) ("" outside the table); "Mono"
    // below 0.5, else "Stereo"; a level as "50.00%".
    static void renderQZSpeed(float value, char* text, bool);
    static void renderQZMode(float value, char* text, bool);
    static void renderTickLevel(float value, char* text, bool);
    // Whether tick is shifted by shuffle at the speed: every second 1/32, every odd 1/16.
    static bool doCheckShuffle(int tick, int speedIndex);

private:
    struct Tick
    {
        Chopline::CRelaxed<uint8_t> on{1};
        Chopline::CRelaxed<float> level{1.0f};
        Chopline::CRelaxed<float> secondLevel{1.0f};
        Chopline::CRelaxed<int32_t> link{0};
        Chopline::CRelaxed<float> chainLevel{1.0f};
    };
    // The settings one block works with, read once at its start.
    struct Snapshot
    {
        const Tick* rows[kRowCount];
        int length;
        int speedIndex;
        bool stereo;
        bool fullGate;
        double tickLength;
        double tickReciprocal;
        double inverseGate;
        double glideStart;     // 1 - the 5 ms fraction: where the end glide begins
        double inverseGlide;   // 1 / the 5 ms fraction, 0 without a glide
        double decayStart;     // 1 - decay
        double inverseDecay;   // 1 / decay, 0 without decay
        float width;
        float mix;
        float contourCoefficient;
        float edgeStep;
        float shuffleDelay;
    };
    // What one row's gate does during one tick, taken from the pattern when the tick starts.
    struct TickShape
    {
        bool on;
        bool held;     // tied into a next tick that is on: the gate does not close
        bool shaped;   // decay or end glide apply (not tied, or the pattern's last tick)
        float level;
        float glideTarget;
        double delay;   // shuffle, fraction of the tick
        double scale;   // from phase past the delay to the position in the open part
    };

    Snapshot snapshot() const;
    static TickShape shapeOf(const Tick* row, int tick, double delay, const Snapshot& s);
    static float gateValue(const TickShape& shape, double phase, const Snapshot& s);
    static float gateValue(const Tick* row, int tick, double phase, double delay, const Snapshot& s)
    {
        return gateValue(shapeOf(row, tick, delay, s), phase, s);
    }
    static float shuffleDelayAt(const Tick* row, int tick, const Snapshot& s);
    // The phase up to which the row's gate keeps its present value (at most the tick's end; phase
    // itself when it is changing).
    static double steadyUntil(const TickShape& shape, double phase, const Snapshot& s);
    void computeContourCoefficient();

    Chopline::CRelaxed<bool> mEnabled{false};
    Chopline::CRelaxed<float> mSampleRate{44100.0f};
    Chopline::CRelaxed<float> mTempo{120.0f};
    Chopline::CRelaxed<float> mMix{1.0f};
    Chopline::CRelaxed<float> mContour{0.0f};
    Chopline::CRelaxed<float> mWidth{1.0f};
    Chopline::CRelaxed<float> mGateEffective{1.0f};
    Chopline::CRelaxed<float> mGateLength{1.0f};
    Chopline::CRelaxed<float> mDecay{0.0f};
    Chopline::CRelaxed<float> mShuffle{0.0f};
    Chopline::CRelaxed<float> mShuffleDelay{0.0f};
    Chopline::CRelaxed<int> mDelayIndex{0};
    Chopline::CRelaxed<int> mFadeIndex{0};
    Chopline::CRelaxed<int> mPatternLength{32};
    Chopline::CRelaxed<int> mMode{kModeMono};
    Chopline::CRelaxed<int> mSpeedIndex{1};

    Tick mRows[kRowCount][kMaxTicks];

    // Clock, owned by the audio thread once processing runs.
    Chopline::CRelaxed<int> mStartCountdown{-1};   // -1: no start pending
    Chopline::CRelaxed<int> mTick{0};
    Chopline::CRelaxed<double> mPhase{0.0};
    Chopline::CRelaxed<bool> mRunning{false};
    Chopline::CRelaxed<float> mRowDelay[kRowCount] = {0.0f, 0.0f};   // shuffle, fractions of a tick
    Chopline::CRelaxed<float> mSmoothed[kRowCount] = {1.0f, 1.0f};   // left and right gate gains
    Chopline::CRelaxed<float> mWet{0.0f};                            // the mix in force

    // Derived from the settings.
    Chopline::CRelaxed<double> mTickLength{1.0};   // samples
    Chopline::CRelaxed<double> mTickReciprocal{1.0};
    Chopline::CRelaxed<double> mFiveMsFraction{0.0};   // 5 ms as a fraction of one tick
    Chopline::CRelaxed<float> mRateRatio{1.0f};        // 44100 / rate
    Chopline::CRelaxed<float> mContourCoefficient{0.0005f};
    Chopline::CRelaxed<float> mInverseGate{1.0f};
    Chopline::CRelaxed<float> mEdgeStep{1.0f};   // the largest gate change per sample
};

}   // namespace libFX
