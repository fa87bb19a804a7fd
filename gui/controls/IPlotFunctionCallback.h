// What a plot asks of itself while it evaluates a curve: the frequency axis and a Q conversion.
#pragma once

namespace Meruv {

// A plot calls these through the virtual table, so a subclass can change the axis of the curve.
// No state; the caller's thread.
class IPlotFunctionCallback
{
public:
    // The frequency in Hz at horizontal position x of a rectangle width pixels wide.
    virtual float x2Freq(float x, float width) = 0;
    virtual float convertQ(float q) = 0;

protected:
    ~IPlotFunctionCallback() = default;
};

}   // namespace Meruv
