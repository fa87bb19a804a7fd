// A host-side parameter over a real value of type T (float or bool).
#pragma once

#include "AAX_IAutomationDelegate.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_IParameter.h"
#include "AAX_ITaperDelegate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

// Takes clones of the taper and display it is given. Continuous with 128 steps unless told
// otherwise. Main thread.
template <typename T> class AAX_CParameter : public AAX_IParameter
{
public:
    static constexpr uint32_t kDefaultSteps = 128;

    // Cloning lets the caller pass temporary delegates. A null identifier is stored as empty text.
    AAX_CParameter(AAX_CParamID identifier, const AAX_IString& name, T defaultValue,
                   const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display,
                   bool automatable)
        : mIdentifier(identifier ? identifier : ""), mName(name.Get()), mTaper(taper.Clone()),
          mDisplay(display.Clone()), mAutomatable(automatable)
    {
        // The default goes through the taper, so its rules apply: with a linear taper from 0 to
        // 10, a default of 2.5 is stored as 0.25 and one of 12 as 1.0.
        mNormalizedDefault = mTaper->RealToNormalized(defaultValue);
        mNormalized = mNormalizedDefault;
    }

    AAX_CParamID Identifier() const override { return mIdentifier.c_str(); }
    const AAX_CString& Name() const override { return mName; }
    double GetNormalizedValue() const override { return mNormalized; }
    // The value is stored before the request is posted, because the host may answer with an update
    // inside that call and its value must be the one that remains. The delegate receives the
    // clamped value: 1.3 is posted as 1.0. Without a delegate the change stays local.
    void SetNormalizedValue(double normalized) override
    {
        UpdateNormalizedValue(normalized);
        if (mDelegate) {
            mDelegate->PostSetValueRequest(Identifier(), mNormalized);
        }
    }
    // Posts no request, so storing the host's answer cannot set off another round of requests.
    void UpdateNormalizedValue(double normalized) override { mNormalized = std::clamp(normalized, 0.0, 1.0); }
    double GetNormalizedDefaultValue() const override { return mNormalizedDefault; }
    bool Automatable() const override { return mAutomatable; }
    uint32_t GetNumberOfSteps() const override { return mSteps; }
    void SetNumberOfSteps(uint32_t steps) override { mSteps = steps; }
    AAX_EParameterType GetType() const override { return mType; }
    void SetType(AAX_EParameterType type) override { mType = type; }
    // A null output answers false before the display delegate is reached.
    bool GetValueString(AAX_CString* out) const override
    {
        return out && mDisplay->ValueToString(GetValue(), out);
    }
    void GetPacketValue(void* fourBytes) const override
    {
        // Both branches write exactly 4 bytes, the size that
        // AAX_CPacketDispatcher::GenerateSingleValuePacket declares. A bool is widened to int32_t
        // to fill them, and memcpy puts no alignment demand on the destination.
        if constexpr (std::is_same_v<T, bool>) {
            const int32_t value = GetValue() ? 1 : 0;
            std::memcpy(fourBytes, &value, sizeof value);
        } else {
            const float value = static_cast<float>(GetValue());
            std::memcpy(fourBytes, &value, sizeof value);
        }
    }
    void Touch() override
    {
        if (mDelegate) {
            mDelegate->PostTouchRequest(Identifier());
        }
    }
    void Release() override
    {
        if (mDelegate) {
            mDelegate->PostReleaseRequest(Identifier());
        }
    }
    void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) override { mDelegate = delegate; }

    // The real value is not stored but derived from the normalised one on each call.
    T GetValue() const { return mTaper->NormalizedToReal(mNormalized); }

private:
    std::string mIdentifier;
    AAX_CString mName;
    std::unique_ptr<AAX_ITaperDelegate<T>> mTaper;
    std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplay;
    double mNormalized = 0.0;
    double mNormalizedDefault = 0.0;
    // Only stored and reported; normalised values are not rounded to these steps.
    uint32_t mSteps = kDefaultSteps;
    AAX_EParameterType mType = AAX_eParameterType_Continuous;
    // Not owned. While it is null, touch and release do nothing.
    AAX_IAutomationDelegate* mDelegate = nullptr;
    bool mAutomatable;
};
