// The CoreFoundation values: reference counts, conversions, dictionaries.
#include "CoreFoundation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tests create strings, numbers, data, dictionaries and URLs, read them back and compare,
// checking reference counts where ownership matters. What a Create or Copy call returns belongs to
// the test, which releases it; a value got from a dictionary is only borrowed. read turns a string
// into bytes of a chosen encoding and marks a refusal, so the tests can compare plain text; its
// size must not exceed the 256 bytes of its buffer.
std::string read(CFStringRef text, CFStringEncoding encoding, CFIndex size = 256)
{
    char buffer[256];
    if (!CFStringGetCString(text, buffer, size, encoding)) {
        // The buffer is read even after a failure, so a refusal must still leave a terminated
        // string; the table below expects an empty one.
        return "<refused:" + std::string(buffer) + ">";
    }
    return buffer;
}

}   // namespace

TEST(CFValuesTest, StringsConvertBetweenEncodings)
{
    struct Case
    {
        const char* input;
        CFStringEncoding from;
        CFStringEncoding to;
        const char* expected;
        // The size includes the terminating zero: "1234" just fits in 5 bytes, while "12345" would
        // need 6.
        CFIndex bufferSize;
    };
    const Case cases[] = {
        {"plain", kCFStringEncodingASCII, kCFStringEncodingUTF8, "plain", 256},
        {"Caf\xE9", kCFStringEncodingISOLatin1, kCFStringEncodingUTF8, "Caf\xC3\xA9", 256},
        {"Caf\xC3\xA9", kCFStringEncodingUTF8, kCFStringEncodingISOLatin1, "Caf\xE9", 256},
        {"\xE2\x82\xAC", kCFStringEncodingUTF8, kCFStringEncodingISOLatin1, "<refused:>", 256},   // no euro
        {"Caf\xC3\xA9", kCFStringEncodingUTF8, kCFStringEncodingASCII, "<refused:>", 256},
        {"12345", kCFStringEncodingUTF8, kCFStringEncodingUTF8, "<refused:>", 5},   // no room for the zero
        {"1234", kCFStringEncodingUTF8, kCFStringEncodingUTF8, "1234", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, c.input, c.from);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(read(text, c.to, c.bufferSize), c.expected);
        CFRelease(text);
    }
    // Text that is not valid in its encoding makes no string.
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\xC3", kCFStringEncodingUTF8), nullptr);
    // ASCII ends at 0x7F, so a byte that Latin-1 accepts is refused here.
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, "\xE9", kCFStringEncodingASCII), nullptr);
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, nullptr, kCFStringEncodingUTF8), nullptr);

    CFStringRef euro = CFStringCreateWithCString(kCFAllocatorDefault, "\xE2\x82\xAC!", kCFStringEncodingUTF8);
    // The length counts characters, not bytes: the euro sign takes three bytes and "!" one, yet
    // the result is 2.
    EXPECT_EQ(CFStringGetLength(euro), 2);
    CFRelease(euro);
}

TEST(CFValuesTest, ConstantStringsAreSharedAndNeverFreed)
{
    CFStringRef a = CFSTR("version");
    // This compares pointers, so equal literals must give the same object, not just equal text.
    EXPECT_EQ(a, CFSTR("version"));
    // Two releases with no retain of our own would destroy an ordinary string; reading it
    // afterwards shows that the constant is still there.
    CFRelease(a);
    CFRelease(a);
    EXPECT_EQ(read(a, kCFStringEncodingUTF8), "version");
}

TEST(CFValuesTest, NumbersConvertAndReportLosses)
{
    const SInt32 small = 4097;
    CFNumberRef integer = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &small);
    SInt64 wide = 0;
    EXPECT_TRUE(CFNumberGetValue(integer, kCFNumberSInt64Type, &wide));
    EXPECT_EQ(wide, 4097);
    SInt8 narrow = 0;
    // 4097 is beyond the 127 that a signed byte can hold, so the call reports a loss.
    EXPECT_FALSE(CFNumberGetValue(integer, kCFNumberSInt8Type, &narrow));
    Float64 real = 0.0;
    EXPECT_TRUE(CFNumberGetValue(integer, kCFNumberFloat64Type, &real));
    EXPECT_EQ(real, 4097.0);

    const Float64 half = 0.5;
    CFNumberRef fraction = CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, &half);
    // Starting from -1 shows that the call stores the truncated 0 although it returns false.
    SInt32 cut = -1;
    EXPECT_FALSE(CFNumberGetValue(fraction, kCFNumberSInt32Type, &cut));
    EXPECT_EQ(cut, 0);
    EXPECT_TRUE(CFNumberIsFloatType(fraction));

    const Float64 huge = 1e20;
    CFNumberRef big = CFNumberCreate(kCFAllocatorDefault, kCFNumberFloat64Type, &huge);
    EXPECT_FALSE(CFNumberGetValue(big, kCFNumberSInt32Type, &cut));
    // A value out of range is clamped to the nearest limit, so 1e20 becomes INT32_MAX.
    EXPECT_EQ(cut, INT32_MAX);

    EXPECT_EQ(CFNumberCreate(kCFAllocatorDefault, 99, &small), nullptr);
    for (CFTypeRef value : {CFTypeRef(integer), CFTypeRef(fraction), CFTypeRef(big)}) {
        EXPECT_EQ(CFGetTypeID(value), CFNumberGetTypeID());
        CFRelease(value);
    }
}

TEST(CFValuesTest, DataCopiesItsBytes)
{
    UInt8 bytes[] = {1, 2, 3};
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes, 3);
    // Changing the source after the call shows that the object has its own copy: its first byte is
    // still 1.
    bytes[0] = 9;
    ASSERT_EQ(CFDataGetLength(data), 3);
    EXPECT_EQ(CFDataGetBytePtr(data)[0], 1);
    CFRelease(data);
    // Null bytes are accepted with length 0 and give a real, empty object; null with length 4, or
    // a negative length, gives no object.
    CFDataRef empty = CFDataCreate(kCFAllocatorDefault, nullptr, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CFDataGetLength(empty), 0);
    EXPECT_EQ(CFDataGetBytePtr(empty), nullptr);
    CFRelease(empty);
    EXPECT_EQ(CFDataCreate(kCFAllocatorDefault, nullptr, 4), nullptr);
    EXPECT_EQ(CFDataCreate(kCFAllocatorDefault, bytes, -1), nullptr);
}

TEST(CFValuesTest, DictionariesRetainWhatTheyHoldAndCompareKeysByContents)
{
    // These callbacks make the dictionary retain and release its keys and values and compare keys
    // with CFEqual; without them it would compare pointers.
    CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    CFStringRef key = CFStringCreateWithCString(kCFAllocatorDefault, "name", kCFStringEncodingUTF8);
    CFStringRef first = CFStringCreateWithCString(kCFAllocatorDefault, "first", kCFStringEncodingUTF8);
    CFStringRef second = CFStringCreateWithCString(kCFAllocatorDefault, "second", kCFStringEncodingUTF8);

    CFDictionarySetValue(dictionary, key, first);
    // One reference is the test's own from the Create call, the other is the dictionary's.
    EXPECT_EQ(CFGetRetainCount(key), 2);
    EXPECT_EQ(CFGetRetainCount(first), 2);
    // An equal key made elsewhere finds and replaces the value.
    CFDictionarySetValue(dictionary, CFSTR("name"), second);
    EXPECT_EQ(CFDictionaryGetCount(dictionary), 1);
    // Replacing the value gives back the dictionary's reference to the old one, so its count drops
    // from 2 to 1.
    EXPECT_EQ(CFGetRetainCount(first), 1);
    EXPECT_EQ(CFDictionaryGetValue(dictionary, key), second);
    EXPECT_EQ(CFDictionaryGetValue(dictionary, CFSTR("other")), nullptr);
    EXPECT_EQ(CFGetTypeID(dictionary), CFDictionaryGetTypeID());

    // Destroying the dictionary releases the key and value it still holds, which leaves the test's
    // single reference to each.
    CFRelease(dictionary);
    EXPECT_EQ(CFGetRetainCount(key), 1);
    EXPECT_EQ(CFGetRetainCount(second), 1);
    CFRelease(key);
    CFRelease(first);
    CFRelease(second);
}

TEST(CFValuesTest, URLsKeepTheirPath)
{
    const char path[] = "/opt/bundles/Quarvo.vst3";
    // The length is in bytes and leaves out the terminating zero, hence the - 1.
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path), sizeof path - 1, true);
    CFStringRef back = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
    EXPECT_EQ(read(back, kCFStringEncodingUTF8), path);
    CFRelease(back);
    CFRelease(url);
    EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, nullptr, 0, true), nullptr);
}
