// The summed magnitude curve of a set of equaliser bands, drawn on a logarithmic frequency axis.
#pragma once

#include <vector>

#include "CPoint.h"
#include "IPlotFunctionCallback.h"

namespace Meruv {

class CDrawContext;
struct CRect;

// A drawing object, not a view: the EQ display owns it and calls the setters and draw() from its
// own drawing, on the editor's main thread. No lock: one thread at a time.
//
// Every band is a cookbook biquad designed at 96 kHz whatever the host's rate, so the curve looks the
// same at every rate. A band's response is evaluated once per pixel column and kept until the band
// (or the width of the rectangle) changes; the levels of the enabled bands are added in decibels and
// mapped onto -maximum dB (bottom edge) .. +maximum dB (top edge), 0 dB on the middle line.
class Meruv_EQPlot : public IPlotFunctionCallback
{
public:
    static constexpr int kMaxBands = 64;
    static constexpr double kDesignRate = 96000.0;
    static constexpr double kMinDesignHz = 10.0;

    // Band types.
    enum BandType : int
    {
        kPeak = 0,
        kLowShelf = 1,
        kHighShelf = 2,
        kLowPass = 3,    // 12 dB per octave
        kHighPass = 4,   // 12 dB per octave
    };

    // One band. A new record is all zero; its curve is in dB, one entry per evaluated column.
    struct CEQData
    {
        float frequency = 0.0f;   // Hz: centre or corner
        float q = 0.0f;           // bandwidth in octaves for a peak, Q for the other types
        float gain = 0.0f;        // dB, peak and shelf bands
        bool changed = false;
        std::vector<float> curve;
    };

    Meruv_EQPlot();
    // Virtual so that a subclass with its own axis is also destroyed whole through this type.
    virtual ~Meruv_EQPlot();
    Meruv_EQPlot(const Meruv_EQPlot&) = delete;
    Meruv_EQPlot& operator=(const Meruv_EQPlot&) = delete;

    // Keeps the existing bands and adds zeroed ones (0 .. 64 bands); the enabled flags stay.
    void setNumBands(int n);
    int getNumBands() const { return mNumBands; }

    // Store the value and mark the band changed. An index outside the bands is ignored.
    void setBandType(int band, int type);
    void setBandFreq(int band, float hz);
    void setBandGain(int band, float db);
    void setBandQ(int band, float q);
    // The band's own curve stays valid; only the sum is redone.
    void setBandEnabled(int band, bool on);
    bool isBandEnabled(int band) const;

    void setMaxDB(float db);
    // The axis reaches the curve of a band when that band next changes.
    void setMinFreq(float hz);
    void setMaxFreq(float hz);
    float getMinFreq() const { return mMinFreq; }
    float getMaxFreq() const { return mMaxFreq; }
    void setClosePlot(bool closed);

    // A logarithmic axis from the lowest frequency at x = 0 to the highest at x = width, counted in
    // 2 % steps from 10 Hz.
    float x2Freq(float x, float width) override;
    // Not used by the plot's own drawing.
    float convertQ(float q) override;

    // Brings the curves up to date for rect (local coordinates) and draws the curve with the
    // context's current fill, line colour and line width, filled and stroked.
    void draw(CDrawContext* context, CRect& rect);

    // The curve of the last draw, in local pixels: width + 1 points, the outer two being the anchors
    // 10 pixels outside the rectangle on the 0 dB line. The list may hold more points than that.
    const std::vector<CPoint>& getPoints() const { return mPoints; }

private:
    // The band's response, one level in dB per column, into its curve.
    void computeBandCurve(CEQData& band, int type, double width);
    void sumBands(const CRect& rect, int columns);

    int mNumBands = 0;
    std::vector<CEQData> mBands;
    double mCoefficients[5] = {};   // b0, b1, b2, a1, a2 of the band being evaluated
    float mTopStep = 378.5128f;
    std::vector<CPoint> mPoints;
    std::vector<int> mBandTypes;
    bool mBandEnabled[kMaxBands];
    bool mPlotChanged = true;
    float mMaxDB = 20.0f;
    bool mClosePlot = true;
    float mMinFreq = 22.0f;
    float mMaxFreq = 18000.0f;
    // Where the summed points were placed last: a moved rectangle needs them again.
    double mSummedLeft = 0.0;
    double mSummedTop = 0.0;
    double mSummedHeight = 0.0;
};

}   // namespace Meruv
