// The VST 3 base types, result codes and FUnknown, laid out as Linux hosts expect them.
#pragma once

#include <cstddef>
#include <cstdint>

// VST 3 entry points and interface methods use the platform's default calling
// convention on Linux x86_64; the macro keeps the declarations readable.
#define PLUGIN_API

namespace Steinberg {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using TSize = int64;
using tresult = int32;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using FIDString = const char8*;
using CString = const char8*;

// Result codes. Linux hosts use the non-COM values: kNoInterface is -1 and
// kResultOk and kResultTrue are both 0.
enum : tresult
{
    kNoInterface = -1,
    kResultOk = 0,
    kResultTrue = kResultOk,
    kResultFalse = 1,
    kInvalidArgument = 2,
    kNotImplemented = 3,
    kInternalError = 4,
    kNotInitialized = 5,
    kOutOfMemory = 6,
};

// An interface id: sixteen bytes. On Linux the four 32-bit words of an id are
// stored most significant byte first, in the order they are written.
using TUID = char8[16];

struct FUID16
{
    char8 bytes[16];
};

constexpr FUID16 makeUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
{
    const uint32 words[4] = {l1, l2, l3, l4};
    FUID16 id{};
    for (int w = 0; w < 4; ++w) {
        for (int b = 0; b < 4; ++b) {
            id.bytes[w * 4 + b] = static_cast<char8>((words[w] >> (24 - 8 * b)) & 0xFF);
        }
    }
    return id;
}

// True when the sixteen bytes at a and b are equal; a null pointer never matches.
bool iidEqual(const void* a, const void* b);

// Every interface carries its id as `iid`, a static constexpr FUID16.
#define TARSIS_VST3_IID(Interface, l1, l2, l3, l4)                                                           \
    static constexpr ::Steinberg::FUID16 iid = ::Steinberg::makeUID(l1, l2, l3, l4)

class FUnknown
{
public:
    virtual tresult PLUGIN_API queryInterface(const TUID iid, void** obj) = 0;
    virtual uint32 PLUGIN_API addRef() = 0;
    virtual uint32 PLUGIN_API release() = 0;

    TARSIS_VST3_IID(FUnknown, 0x00000000, 0x00000000, 0xC0000000, 0x00000046);

protected:
    ~FUnknown() = default;
};

// Answers `object` as the interface I when `iid` names I, adding a reference.
template <class I, class T> bool answerInterface(const TUID iid, T* object, void** obj)
{
    if (!iidEqual(iid, I::iid.bytes)) {
        return false;
    }
    I* face = object;
    face->addRef();
    *obj = face;
    return true;
}

}   // namespace Steinberg
