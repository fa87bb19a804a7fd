// Element-wise arithmetic of the vector-library stand-in against reference loops.
#include "ipps.h"

#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs each arithmetic function and a scalar formula on the same data and requires equal results.
// A table adapts the functions to one signature of two sources, a destination and a length, so the
// first two tests can loop over it: one across many lengths with guarded buffers, the other with
// the destination laid over a source. Forms that take a constant ignore the second source, and
// in-place forms fill the destination before the call. The last test calls the functions directly
// to check their error codes. A new table row is picked up by both loops.
struct BinaryCase
{
    // Appears in failure traces, and its ending matters: DestinationMayBeASource skips names that
    // end in "_I".
    const char* name;
    std::function<IppStatus(const Ipp32f*, const Ipp32f*, Ipp32f*, int)> call;
    std::function<Ipp32f(Ipp32f, Ipp32f)> reference;
};

const Ipp32f kConstant = -1.75f;

const BinaryCase kBinaryCases[] = {
    {"Add", ippsAdd_32f, [](Ipp32f a, Ipp32f b) { return a + b; }},
    {"Sub", ippsSub_32f, [](Ipp32f a, Ipp32f b) { return b - a; }},   // second minus first
    {"Mul", ippsMul_32f, [](Ipp32f a, Ipp32f b) { return a * b; }},
    {"MaxEvery",
     [](const Ipp32f* a, const Ipp32f* b, Ipp32f* d, int len) {
         // This function takes an unsigned length, hence the cast; a length of 0 stays 0 and must
         // still give the size error.
         return ippsMaxEvery_32f(a, b, d, static_cast<Ipp32u>(len));
     },
     [](Ipp32f a, Ipp32f b) { return a > b ? a : b; }},
    {"AddC",
     [](const Ipp32f* a, const Ipp32f*, Ipp32f* d, int len) { return ippsAddC_32f(a, kConstant, d, len); },
     [](Ipp32f a, Ipp32f) { return a + kConstant; }},
    {"MulC",
     [](const Ipp32f* a, const Ipp32f*, Ipp32f* d, int len) { return ippsMulC_32f(a, kConstant, d, len); },
     [](Ipp32f a, Ipp32f) { return a * kConstant; }},
    // In-place forms: the destination starts as a copy of the first operand.
    {"Add_I",
     [](const Ipp32f* a, const Ipp32f* b, Ipp32f* d, int len) {
         // With a length of 0 the preparation is skipped, and the status returned below comes from
         // the function under test.
         if (len > 0)
             ippsCopy_32f(a, d, len);
         return ippsAdd_32f_I(b, d, len);
     },
     [](Ipp32f a, Ipp32f b) { return a + b; }},
    {"AddProduct_I",   // accumulates into its destination

     [](const Ipp32f* a, const Ipp32f* b, Ipp32f* d, int len) {
         // A known non-zero start tells accumulating from overwriting: for a = 2 and b = 3 the
         // result must be -1.75 + 6 = 4.25, not 6.
         if (len > 0)
             ippsSet_32f(kConstant, d, len);
         return ippsAddProduct_32f(a, b, d, len);
     },
     [](Ipp32f a, Ipp32f b) { return kConstant + a * b; }},
    {"MulC_I",
     [](const Ipp32f* a, const Ipp32f*, Ipp32f* d, int len) {
         if (len > 0)
             ippsCopy_32f(a, d, len);
         return ippsMulC_32f_I(kConstant, d, len);
     },
     [](Ipp32f a, Ipp32f) { return a * kConstant; }},
};

}   // namespace

TEST(IppArithmeticTest, MatchesReferenceLoopsOverAllLengths)
{
    for (const BinaryCase& c : kBinaryCases) {
        for (int len : ipptest::kLengths) {
            SCOPED_TRACE(::testing::Message() << c.name << " len " << len);
            ipptest::Guarded<Ipp32f> a(ipptest::ramp(len, 1), 0.0f);
            ipptest::Guarded<Ipp32f> b(ipptest::ramp(len, 2), 0.0f);
            ipptest::Guarded<Ipp32f> out(len, 123.0f);
            // An empty input is expected to be an error, not a successful call that does nothing.
            EXPECT_EQ(c.call(a.data(), b.data(), out.data(), len), len > 0 ? ippStsNoErr : ippStsSizeErr);
            // The comparison has no tolerance, so a function that rounds differently from its
            // scalar formula fails here.
            for (int i = 0; i < len; ++i)
                ASSERT_EQ(out.data()[i], c.reference(a.data()[i], b.data()[i])) << i;
            EXPECT_TRUE(out.guardsIntact());
        }
    }
}

// The out-of-place forms may write over either source.
TEST(IppArithmeticTest, DestinationMayBeASource)
{
    for (const BinaryCase& c : kBinaryCases) {
        // These wrappers write the destination first, so laying it over b would destroy b before
        // it is read: Add_I would yield a + a.
        if (std::string(c.name).ends_with("_I"))
            continue;   // the in-place forms have no separate destination
        SCOPED_TRACE(c.name);
        // Length 17 leaves one element over after whole groups of 4, 8 or 16, so a leftover
        // element is overlapped as well.
        const auto a = ipptest::ramp(17, 3);
        const auto b = ipptest::ramp(17, 4);
        // Only the copies are overwritten; a and b stay intact as inputs for the reference.
        auto overA = a;
        auto overB = b;
        ASSERT_EQ(c.call(overA.data(), b.data(), overA.data(), 17), ippStsNoErr);
        ASSERT_EQ(c.call(a.data(), overB.data(), overB.data(), 17), ippStsNoErr);
        for (int i = 0; i < 17; ++i) {
            EXPECT_EQ(overA[i], c.reference(a[i], b[i]));
            EXPECT_EQ(overB[i], c.reference(a[i], b[i]));
        }
    }
}

// Each null check passes exactly one null pointer along with a valid length, so the expected
// status can only come from that pointer.
TEST(IppArithmeticTest, NullPointersAreRefusedBeforeAnythingIsWritten)
{
    Ipp32f x[4] = {1, 2, 3, 4};
    Ipp32f y[4] = {5, 6, 7, 8};
    EXPECT_EQ(ippsAdd_32f(nullptr, x, y, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsAdd_32f(x, nullptr, y, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsAdd_32f(x, y, nullptr, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsAdd_32f_I(nullptr, y, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsAddC_32f(nullptr, 1.0f, y, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsSub_32f(x, y, nullptr, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsMul_32f(nullptr, x, y, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsMulC_32f(x, 2.0f, nullptr, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsMulC_32f_I(2.0f, nullptr, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsAddProduct_32f(x, nullptr, y, 4), ippStsNullPtrErr);
    EXPECT_EQ(ippsMaxEvery_32f(x, nullptr, y, 4), ippStsNullPtrErr);
    // y is the destination of several calls above that were given a null source, so its unchanged
    // first element shows that they returned before writing there.
    EXPECT_EQ(y[0], 5.0f);
    // A negative count handed to the unsigned length must not run off the buffer.
    EXPECT_EQ(ippsMaxEvery_32f(x, x, y, static_cast<Ipp32u>(-1)), ippStsSizeErr);
    EXPECT_EQ(ippsMulC_32f_I(2.0f, y, -3), ippStsSizeErr);
    // Checked again because the two calls with bad lengths had a valid destination.
    EXPECT_EQ(y[0], 5.0f);
}
