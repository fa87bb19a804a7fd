// How a parameter shows its real value as text, and the two forms the adapter uses.
#pragma once

#include "AAX_IString.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Owned by the parameter it was cloned into. Any thread.
template <typename T> class AAX_IDisplayDelegate
{
public:
    virtual ~AAX_IDisplayDelegate() = default;
    virtual AAX_IDisplayDelegate* Clone() const = 0;
    virtual bool ValueToString(T value, AAX_CString* out) const = 0;
};

// The value with a fixed number of decimals.
template <typename T, uint32_t Precision = 2>
class AAX_CNumberDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_IDisplayDelegate<T>* Clone() const override { return new AAX_CNumberDisplayDelegate(*this); }
    bool ValueToString(T value, AAX_CString* out) const override
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", int(Precision), double(value));
        out->Set(text);
        return true;
    }
};

template <typename T> class AAX_CBinaryDisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    AAX_CBinaryDisplayDelegate(const char* falseText, const char* trueText)
        : mFalseText(falseText ? falseText : ""), mTrueText(trueText ? trueText : "")
    {}

    AAX_IDisplayDelegate<T>* Clone() const override { return new AAX_CBinaryDisplayDelegate(*this); }
    bool ValueToString(T value, AAX_CString* out) const override
    {
        out->Set(value ? mTrueText.c_str() : mFalseText.c_str());
        return true;
    }

private:
    std::string mFalseText;
    std::string mTrueText;
};
