// A generic parameter interface over Core::IString texts, as the host adapters see it.
#pragma once

#include <cstdint>

namespace Core {
class IString;
}

namespace Tarsis {

// Values are normalised to 0..1 unless a name says "plain". Called on the host's threads.
class IPluginParameter
{
public:
    virtual Core::IString* getParameterID() const = 0;
    virtual Core::IString* getParameterName() const = 0;
    virtual Core::IString* getScaleUnit() const = 0;
    virtual double getNormalized() const = 0;
    virtual void setNormalized(double normalized) = 0;
    virtual void getStringFromValue(double plain, Core::IString* out) = 0;
    // Answers whether the text was taken.
    virtual bool setValueFromString(const Core::IString* text) = 0;
    virtual double normalize(double plain) const = 0;
    virtual double denormalize(double normalized) const = 0;
    virtual int32_t getParameterFlags() const { return 0; }
    virtual double getDefaultValueNormalized() const = 0;

protected:
    // Owners delete through the concrete parameter class.
    ~IPluginParameter() = default;
};

}   // namespace Tarsis
