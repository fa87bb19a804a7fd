// A text handed between host and plug-in, and its plain implementation.
#pragma once

#include <cstdint>
#include <string>

// Both sides call through the interface, so a text made by the host can be filled by the
// plug-in and the other way round. Any thread; not shared between threads.
class AAX_IString
{
public:
    virtual ~AAX_IString() = default;
    virtual uint32_t Length() const = 0;
    virtual const char* Get() const = 0;
    virtual void Set(const char* text) = 0;   // null sets ""
};

class AAX_CString : public AAX_IString
{
public:
    AAX_CString() = default;
    explicit AAX_CString(const char* text) { Set(text); }
    explicit AAX_CString(const std::string& text) : mText(text) {}

    uint32_t Length() const override { return static_cast<uint32_t>(mText.size()); }
    const char* Get() const override { return mText.c_str(); }
    void Set(const char* text) override { mText = text ? text : ""; }

    const std::string& StdString() const { return mText; }
    bool operator==(const char* text) const { return text && mText == text; }

private:
    std::string mText;
};
