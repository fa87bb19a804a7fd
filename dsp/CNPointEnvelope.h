// Breakpoint envelope: points reached over their own segment times along curved segments,
// played once or looped as a ring.
#pragma once

#include "CriticalSection.h"

#include <cstddef>
#include <cstdint>

namespace DSP {

// Threads: the editor changes points on the main thread while an engine reads the envelope
// on the audio thread one block at a time. Every operation that changes the points, their
// links or the current position holds the envelope's lock, and so does processBlock(), so
// the audio thread never reads a list that is being changed. Editors keep their hold
// short: nodes are allocated before and freed after the lock is taken. getPoint(),
// getCurrentPosition() and the text functions take no lock (main thread; the displays
// accept a position that is one block old).
//
// Call order: init() for the ranges, setSampleRate(), points through addPoint(), then
// reset() at a position and processBlock() once per block or control chunk.
class CNPointEnvelope
{
public:
    // One point as the envelope editor shows it and effect chunks store it (32 bytes,
    // little-endian when stored; the padding words are written as 0).
    struct ENV_POINT
    {
        int32_t index;   // position in the list, renumbered by the envelope
        double timeMs;   // duration of the segment that ends at this point
        float level;
        float curve;
        int32_t flags;   // kept, not interpreted here: see the point flags below
    };

    // Bits of ENV_POINT::flags, read by the envelope editor.
    enum PointFlags : int32_t
    {
        kPointTimeFixed = 1,
        kPointLevelFixed = 2,
    };

    // Bits of the option flags, read by the envelope editor.
    enum OptionFlags : int32_t
    {
        kOptionFixedStartLevel = 1,   // the start level stays as it is: no start handle
    };

    // Texts are written into caller buffers of at least this many characters.
    static constexpr int kValueStringSize = 64;

    // Main thread: holds the envelope's lock for its whole life, so that an editor can write a
    // point's time, level and curve (and then call updatePoints()) while the audio thread never
    // reads a half-edited point. Keep the scope short: no allocation, drawing or waiting inside
    // it. Other envelope operations may be called within it (the lock is recursive).
    class CLockedPoints
    {
    public:
        explicit CLockedPoints(CNPointEnvelope& envelope) : mEnvelope(envelope) { mEnvelope.mLock.enter(); }
        ~CLockedPoints() { mEnvelope.mLock.leave(); }
        CLockedPoints(const CLockedPoints&) = delete;
        CLockedPoints& operator=(const CLockedPoints&) = delete;

        // The i-th point, or null outside 0 .. count - 1.
        ENV_POINT* getPoint(int i) { return mEnvelope.getPoint(i); }
        CNPointEnvelope& envelope() { return mEnvelope; }

    private:
        CNPointEnvelope& mEnvelope;
    };

    CNPointEnvelope();
    virtual ~CNPointEnvelope();
    CNPointEnvelope(const CNPointEnvelope&) = delete;
    CNPointEnvelope& operator=(const CNPointEnvelope&) = delete;

    // Sets the level, time (ms) and curve ranges; existing points are not re-clamped.
    // The last argument is not used.
    virtual void init(float levelMin, float levelMax, float timeMin, float timeMax, float curveMin,
                      float curveMax, long unused);
    // Stores the rate and recomputes every point. A rate that is not positive is ignored.
    virtual void setSampleRate(float rate);
    // On closes the points into a ring, off opens it.
    virtual void setLoopMode(bool loop);
    // Audio thread: one value for a block of n samples, then advances by n samples.
    virtual float processBlock(int n);
    // Inserts a copy before point i (appends when i is outside 0 .. count - 1); the point
    // it goes in front of is shortened by the new point's time, so later points keep their
    // absolute times. Returns the first point, or null when no memory was left (the
    // envelope is then unchanged).
    virtual ENV_POINT* addPoint(int i, const ENV_POINT& point);
    // Removes point i (ignored outside 0 .. count - 1); its time goes to the following point.
    virtual void removePoint(int i);
    // Clamps and recomputes one point (and the start of the segment after it).
    virtual void updatePoint(int i);
    // Renumbers, clamps and recomputes every point.
    virtual void updatePoints();
    virtual void clearPoints();
    // Current segment and position from a position in samples; a negative position counts
    // back from the end.
    virtual void reset(double positionSamples);
    virtual void setStartLevel(float level, bool update);
    // The current point's index and the position in its segment; -1 and -1 when none.
    virtual void getCurrentPosition(int& index, float& fraction);
    virtual void getValueString_Level(float level, char* text);
    virtual void getValueString_Level(ENV_POINT* point, char* text);
    virtual void getValueString_Curve(ENV_POINT* point, char* text);
    virtual void getValueString_Time(ENV_POINT* point, float offsetMs, char* text);
    // Every time becomes time / (a / b), then is clamped; a ratio that is not a positive
    // number is ignored.
    virtual void scaleTimesByTempo(float a, float b);
    // Length in samples: the sum of every segment's samples, once around a ring.
    virtual double getEnvSampleLen();

    // The i-th point, or null outside 0 .. count - 1.
    ENV_POINT* getPoint(int i);
    // The point record i steps along the forward links from the first point: the one getPoint(i)
    // gives, or null outside 0 .. count - 1. Derived envelopes that walk their list use it.
    ENV_POINT* getListItemAtIndex(int i) { return getPoint(i); }
    // Value clamped into its range and mapped onto 0 .. 1 (0 for an empty range), and back.
    float normalizeLevel(float level) const;
    float normalizeCurve(float curve) const;
    float denormalizeLevel(float normalized) const;
    float denormalizeCurve(float normalized) const;

    int getNumPoints() const { return mNumPoints; }
    float getStartLevel() const { return mStartLevel; }
    bool isLoopMode() const { return mLoopMode; }
    float getSampleRate() const { return mSampleRate; }
    float getLevelMin() const { return mLevelMin; }
    float getLevelMax() const { return mLevelMax; }
    float getTimeMin() const { return mTimeMinMs; }
    float getTimeMax() const { return mTimeMaxMs; }
    float getCurveMin() const { return mCurveMin; }
    float getCurveMax() const { return mCurveMax; }
    int getOptionFlags() const { return mOptionFlags; }
    void setOptionFlags(int flags) { mOptionFlags = flags; }

protected:
    struct EnvelopeNode
    {
        EnvelopeNode* previous = nullptr;
        EnvelopeNode* next = nullptr;
        ENV_POINT point{};
        float segmentStartLevel = 0.0f;   // previous point's level, or the start level
        float levelChange = 0.0f;         // level - segmentStartLevel
        float curve = 0.0f;
        double step = 0.0;   // segment position advance per sample
    };

    Core::Threads::CriticalSection& getLock() { return mLock; }
    // For a derived envelope that keeps the flag without relinking its points.
    void storeLoopMode(bool loop) { mLoopMode = loop; }
    // The value after the last point: its level, or the start level without points.
    float getEndLevel() const;

private:
    EnvelopeNode* nodeAt(int i) const;
    // Derived values of a node; with clamp, its time, level and curve are clamped first.
    void recompute(EnvelopeNode* node, bool clamp);
    void recomputeAll();
    void openRing();
    void applyLoopLinks();
    float segmentValue(const EnvelopeNode* node, double position) const;
    // One sample on from the segment and the position in it.
    static void advanceOneSample(EnvelopeNode*& current, double& position);
    static void freeList(EnvelopeNode* first);

    int mOptionFlags = 0;
    int mNumPoints = 0;
    float mStartLevel = 0.0f;
    double mPosition = 0.0;   // in the current segment, 0 .. 1
    EnvelopeNode* mCurrent = nullptr;
    EnvelopeNode* mFirst = nullptr;
    EnvelopeNode* mLast = nullptr;
    bool mLoopMode = true;
    float mSampleRate = 44100.0f;
    float mLevelMin = 0.0f;
    float mLevelMax = 1.0f;
    float mTimeMinMs = 0.0f;
    float mTimeMaxMs = 8000.0f;
    float mCurveMin = -10.0f;
    float mCurveMax = 10.0f;
    Core::Threads::CriticalSection mLock;
};

static_assert(sizeof(CNPointEnvelope::ENV_POINT) == 32, "stored point records are 32 bytes");
static_assert(offsetof(CNPointEnvelope::ENV_POINT, timeMs) == 8 &&
                  offsetof(CNPointEnvelope::ENV_POINT, level) == 16 &&
                  offsetof(CNPointEnvelope::ENV_POINT, curve) == 20 &&
                  offsetof(CNPointEnvelope::ENV_POINT, flags) == 24,
              "stored point layout");

}   // namespace DSP
