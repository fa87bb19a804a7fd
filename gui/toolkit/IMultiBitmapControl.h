// The small interface of controls drawn from filmstrips (one sub-image per value step).
#pragma once

namespace Meruv {

// Main thread. The height of one sub-image is in pixels; controls that know their bitmap recompute
// their sub-image count from it.
class IMultiBitmapControl
{
public:
    virtual ~IMultiBitmapControl() = default;
    virtual void setHeightOfOneImage(const double& height) = 0;
    virtual double getHeightOfOneImage() const { return mHeightOfOneImage; }
    virtual void autoComputeHeightOfOneImage() {}

protected:
    double mHeightOfOneImage = 0.0;
};

}   // namespace Meruv
