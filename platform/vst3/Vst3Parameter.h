// Steinberg::Vst::Parameter: one controller parameter with its info and normalised value.
#pragma once

#include "Vst3EditController.h"

namespace Steinberg::Vst {

// Main thread, except getInfo/getNormalized which process may read. The
// default conversions are the identity (plain = normalised) and the texts are
// the normalised value with four decimals, or "On"/"Off" for a two-step parameter.
class Parameter
{
public:
    Parameter();
    explicit Parameter(const ParameterInfo& info);
    // Texts are UTF-8, copied into the 128-unit fields (at most 127 units kept).
    Parameter(const char* title, ParamID tag, const char* units = nullptr,
              ParamValue defaultValueNormalized = 0.0, int32 stepCount = 0,
              int32 flags = ParameterInfo::kCanAutomate, UnitID unitId = kRootUnitId,
              const char* shortTitle = nullptr);
    virtual ~Parameter() = default;

    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    virtual const ParameterInfo& getInfo() const { return info; }
    virtual ParameterInfo& getInfo() { return info; }

    // Stores the value clamped into 0..1; answers whether it changed.
    virtual bool setNormalized(ParamValue value);
    virtual ParamValue getNormalized() const { return valueNormalized; }
    virtual void toString(ParamValue valueNormalized, String128 string) const;
    virtual bool fromString(const TChar* string, ParamValue& valueNormalized) const;
    virtual ParamValue toPlain(ParamValue valueNormalized) const;
    virtual ParamValue toNormalized(ParamValue plainValue) const;

    int32 getPrecision() const { return precision; }
    void setPrecision(int32 digits) { precision = digits; }

protected:
    ParameterInfo info{};
    ParamValue valueNormalized = 0.0;
    int32 precision = 4;
};

}   // namespace Steinberg::Vst
