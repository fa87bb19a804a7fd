// The editor shell's LED level meter: a column of LEDs per channel, drawn from an image of the
// fully lit column, with a falling level and a peak-hold marker.
#pragma once

#include <cstdint>

#include "CRect.h"
#include "CView.h"

namespace Meruv {
class CBitmap;
class CDrawContext;
}   // namespace Meruv

// A level meter fills from the bottom up. Each reading moves the smoothed level (instant rise, a
// share of the distance per reading on the way down), turns it into a display value in dB above
// -range (0 = silence or below, range = 0 dBFS, range + headroom = the top LED) and raises the
// hold marker, which stays for one second after its last rise and then falls by half the range per
// second. Drawing copies the lit part of the channel's image over what lies below, blends the LED
// above it in by the fraction of its step and shows the marker at half strength; the images are
// blended additively.
//
// The channel images should be as high as the meter: image row y is drawn at the meter's row y.
// Main thread only: the editor hands readings over from its idle tick, and the frame draws.
class CLEDVUMeter : public Meruv::CView
{
public:
    struct VU_INFO
    {
        float level = 0.0f;     // smoothed linear amplitude
        float peak = 0.0f;      // hold marker, display units
        float value = 0.0f;     // current display value
        int64_t holdTime = 0;   // toolkit milliseconds of the marker's last rise
        Meruv::CRect rect;      // the channel's area, relative to the meter's top-left
        int litHeight = 0;      // pixels fully lit, start margin included
        int partialLow = 0;     // first pixel row (counted from the start edge) of the partly lit LED
        int partialHigh = 0;    // its last pixel row
        int partialAlpha = 0;   // 0..255; 0 when no LED is partly lit
        bool peakVisible = false;
        int peakLow = 0;   // pixel rows of the hold marker, counted like partialLow
        int peakHigh = 0;
        Meruv::CBitmap* bitmap = nullptr;   // the channel's image (the meter holds the reference)
    };

    // channels is kept to 0..2. Takes a reference to each image given; rightBitmap defaults to
    // leftBitmap. ledCount = (height - (startMargin + endMargin)) / ledPitch, truncated.
    CLEDVUMeter(const Meruv::CRect& rect, int channels, int ledPitch, int startMargin, int endMargin,
                Meruv::CBitmap* leftBitmap, Meruv::CBitmap* rightBitmap = nullptr);
    CLEDVUMeter(const CLEDVUMeter& other);
    ~CLEDVUMeter() override;
    CLEDVUMeter& operator=(const CLEDVUMeter&) = delete;

    // One reading of count linear peak amplitudes, one per channel; extra values are ignored.
    // A value that is not a number counts as silence, a negative one by its size. Marks the meter
    // dirty. Main thread.
    virtual void setVUValue(float* values, int count);
    // Draws one channel's lit part, partly lit LED and hold marker. Main thread, drawing pass.
    virtual void drawVU_Vert(Meruv::CDrawContext* context, VU_INFO* info);

    void draw(Meruv::CDrawContext* context) override;
    bool isTypeOf(const char* name) const override;
    Meruv::CView* newCopy() const override;
    const char* getClassName() const override { return "CLEDVUMeter"; }

    int getNumChannels() const { return mNumChannels; }
    int getLedCount() const { return mLedCount; }
    const VU_INFO& getChannel(int index) const { return mChannels[index]; }

    // Tuning, set by the editor right after construction.
    float release = 0.3f;    // share of the distance a falling level moves per reading
    float range = 90.0f;     // dB below 0 dBFS that the scale shows
    float headroom = 6.0f;   // dB above 0 dBFS
    float knee = 0.857f;     // share of the LED positions given to the span below 0 dBFS

protected:
    static constexpr int64_t kHoldMs = 1000;
    static constexpr int64_t kReadingMs = 40;

    // The toolkit clock for this reading and the marker's fall for it (see setVUValue).
    int64_t readingTime() const;
    float fallStep(int64_t now) const;
    // Moves the channel's smoothed level towards v.
    void smoothLevel(VU_INFO& info, float v) const;
    // The LED position of a display value x (x = range is 0 dBFS); -1 when nothing is lit.
    float ledPosition(float x) const;
    // Fills the channel's lit height, partly lit LED and marker rows from LED positions.
    void layoutChannel(VU_INFO& info, float position, float peakPosition) const;
    // Ends a reading: remembers its time and marks the meter dirty.
    void finishReading(int64_t now);

    Meruv::CBitmap* mLeftBitmap = nullptr;
    Meruv::CBitmap* mRightBitmap = nullptr;
    VU_INFO mChannels[2];
    int mLedCount = 0;
    int mNumChannels = 0;
    int64_t mNextTick = 0;
    int mStartMargin = 0;
    int mEndMargin = 0;
    float mLedPitch = 1.0f;
};
