// Fixed-capacity strings, formatted strings and the free string helpers.
#include "CString.h"
#include "CStringBufferd.h"
#include "StringList.h"
#include "qAudioString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Core::CString;
using Core::CStringBufferd;
using qAudio::String;

TEST(CStringTest, SetKeepsCapacityMinusOneAndNeverWritesPastTheBuffer)
{
    struct Case
    {
        int capacity;
        const char* text;
        const char* expected;
    };
    // The capacity counts the terminator: 4 keeps three characters, and 1 leaves room for the
    // empty string alone.
    const Case cases[] = {
        {4, "abcdef", "abc"}, {4, "abc", "abc"}, {4, "", ""}, {1, "abc", ""}, {8, "abc", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char memory[16];
        std::memset(memory, '#', sizeof(memory));
        // The text's buffer starts at byte 2 of 16. With the largest capacity of 8 it covers bytes
        // 2 to 9, so 0, 1 and 10 to 15 must keep their '#'. A row with a capacity above 13 would
        // leave no guard behind it.
        CString text(memory + 2, c.capacity);   // guard bytes on both sides
        text.set(c.text);
        EXPECT_STREQ(text.get(), c.expected);
        EXPECT_EQ(memory[0], '#');
        EXPECT_EQ(memory[1], '#');
        for (size_t i = 2 + static_cast<size_t>(c.capacity); i < sizeof(memory); ++i) {
            EXPECT_EQ(memory[i], '#') << i;
        }
    }
}

TEST(CStringTest, CompareLooksOnlyAtTheKeptCharacters)
{
    char memory[4];
    CString text(memory, 4);
    text.set("abcdef");
    // The buffer holds "abc", cut from "abcdef". "abcX" compares equal because its fourth
    // character lies beyond what a capacity of 4 can keep. Within the first three characters the
    // sign follows the usual order.
    EXPECT_EQ(text.compare("abcX"), 0);
    EXPECT_EQ(text.compare("abc"), 0);
    EXPECT_LT(text.compare("abd"), 0);
    EXPECT_GT(text.compare("abb"), 0);

    char out[4];
    // Filled with '#' so that the terminator found afterwards must come from copyTo. That call
    // takes no size: the target needs room for the kept text and its NUL, four bytes here.
    std::memset(out, '#', sizeof(out));
    text.copyTo(out);
    EXPECT_STREQ(out, "abc");
}

TEST(CStringTest, SetWithNullOrZeroCapacityIsHarmless)
{
    // The old content "xyz" makes the check meaningful: setting null has to leave an empty string.
    char memory[4] = "xyz";
    CString text(memory, 4);
    text.set(nullptr);
    EXPECT_STREQ(text.get(), "");
    // With capacity 0 there is no room even for a terminator, so set must write nothing and leave
    // the null pointer alone.
    CString none(nullptr, 0);
    none.set("abc");
    EXPECT_EQ(none.get(), nullptr);
}

TEST(CStringBufferdTest, HoldsAtMostNMinusOneCharactersInItsOwnBuffer)
{
    CStringBufferd<64> id;
    EXPECT_STREQ(id.get(), "");
    const std::string longText(300, 'x');
    id.set(longText.c_str());
    EXPECT_EQ(std::strlen(id.get()), 63u);
    CStringBufferd<128> name;
    name.set(longText.c_str());
    EXPECT_EQ(std::strlen(name.get()), 127u);
    // The text must lie between the object's first byte and its end, which means it is stored
    // inside the object and not in separately allocated memory.
    EXPECT_GE(id.get(), reinterpret_cast<const char*>(&id));
    EXPECT_LT(id.get(), reinterpret_cast<const char*>(&id) + sizeof(id));
}

TEST(CStringBufferdTest, CopiesOwnTheirText)
{
    // Copying must duplicate the characters and point the new object at its own buffer. If the
    // pointer were copied instead, changing original would change the copies, and they would
    // dangle once it was gone.
    CStringBufferd<64> original("gain");
    CStringBufferd<64> copy(original);
    CStringBufferd<64> assigned;
    assigned = original;
    original.set("changed");
    EXPECT_STREQ(copy.get(), "gain");
    EXPECT_STREQ(assigned.get(), "gain");
    EXPECT_NE(copy.get(), original.get());
    EXPECT_NE(assigned.get(), original.get());
    // Setting through the base interface must reach the copy's own buffer, not the one it was
    // copied from.
    Core::IString& viaInterface = copy;
    viaInterface.set("through the interface");
    EXPECT_STREQ(copy.get(), "through the interface");
}

TEST(QAudioStringTest, FormatsComparesAndChangesCase)
{
    String text("%s-%d", "Gain", 3);
    EXPECT_TRUE(text == "Gain-3");
    EXPECT_FALSE(text == "Gain");
    EXPECT_FALSE(text == nullptr);
    text.append_formated(" %.1f", 0.5);
    EXPECT_STREQ(text.c_str(), "Gain-3 0.5");
    text.toUpper();
    EXPECT_STREQ(text.c_str(), "GAIN-3 0.5");
    text.toLower();
    EXPECT_STREQ(text.c_str(), "gain-3 0.5");
    EXPECT_TRUE(text.endsWidth('5'));
    // An empty string has no last character, so even its terminator doesn't count as one.
    EXPECT_FALSE(String().endsWidth('\0'));
    text.removeChars('-');
    EXPECT_STREQ(text.c_str(), "gain3 0.5");
    // The std::string constructor takes text as it stands, unlike the one with a format used
    // above, where the "%" would start a conversion.
    EXPECT_STREQ(String(std::string("50% wet")).c_str(), "50% wet");
}

TEST(QAudioStringTest, FormattedTextIsCutAt31999Characters)
{
    const std::string big(40000, 'x');
    String text("%s", big.c_str());
    EXPECT_EQ(text.length(), 31999u);
    text.append_formated("%s", big.c_str());
    // The cut applies to each formatting call and not to the whole string: a second piece of 31999
    // characters is appended in full, giving 63998.
    EXPECT_EQ(text.length(), 2u * 31999u);
}

TEST(QAudioStringTest, ShortenStringDropsSpacesAndVowelsFromTheFront)
{
    struct Case
    {
        const char* text;
        int maxLength;
        const char* expected;
    };
    // One pass from the front removes characters until the text fits or the end is reached. For a
    // limit of 12, "Sweepling (AAX)" goes from 15 to 14 without its first e, 13 without the i and
    // 12 without the space. The limit is a goal, not a promise: with 8 the result still has 12
    // characters, as nothing more can be dropped in that pass.
    const Case cases[] = {
        {"Sweepling (AAX)", 24, "Sweepling (AAX)"},   // fits already
        {"Sweepling (AAX)", 12, "Sweplng(AAX)"},
        {"Sweepling (AAX)", 8, "Sweplng(AAX)"},   // the second e is not tried again where it moved
        {"Sweplng(AAX)", 8, "Swplng(AAX)"},       // shortened further step by step; capitals stay
        {"aa", 0, "a"},                           // a is not tried again at position 0
        {"Quarvo Sweepling (AAX)", 16, "Qarv Sweplng(AAX)"},   // a before u: the a after u stays
        {"\xE4\xFC\xF6x", 1, "x"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " to " + std::to_string(c.maxLength));
        String text(std::string(c.text));
        qAudio::shortenString(text, c.maxLength);
        EXPECT_STREQ(text.c_str(), c.expected);
    }
}

TEST(QAudioStringTest, ReplaceStringReplacesEveryOccurrence)
{
    struct Case
    {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // The last three rows are inputs for which repeating the search until nothing is found could
    // not finish, or would change nothing. They must return the text as it was.
    const Case cases[] = {
        {"com.ostrander.quarvo sweepling x", " ", "_", "com.ostrander.quarvo_sweepling_x"},
        {"aaa", "a", "b", "bbb"},
        {"abc", "", "x", "abc"},     // empty search text: unchanged
        {"abc", "b", "b", "abc"},    // same texts
        {"abc", "b", "bb", "abc"},   // replacement contains the search text: would never end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        String text(std::string(c.text));
        qAudio::replaceString(text, c.from, c.to);
        EXPECT_STREQ(text.c_str(), c.expected);
    }
}

TEST(QAudioStringTest, ComparesByteForByte)
{
    // Case and trailing spaces count, and != must be the exact opposite of ==. Null equals no
    // string, not even an empty one.
    const String a(std::string("Name")), same(std::string("Name")), lower(std::string("name"));
    EXPECT_TRUE(a == same);
    EXPECT_FALSE(a == lower);
    EXPECT_FALSE(a != "Name");
    EXPECT_TRUE(a != "name");
    EXPECT_TRUE(a != "Name ");
    EXPECT_TRUE(a != nullptr);
    EXPECT_TRUE(String() == String(std::string()));
    // Compared up to the first NUL, as texts.
    EXPECT_TRUE(String(std::string("ab\0c", 4)) == String(std::string("ab")));
}

TEST(StringListTest, AddTakesTextAsItStands)
{
    qAudio::StringList list;
    list.add("100% %s %n");
    // A null text is stored as an empty entry, not skipped, so the count still rises. The cast
    // gives the argument the pointer type that add is meant to receive.
    list.add(static_cast<const char*>(nullptr));
    ASSERT_EQ(list.count(), 2);
    EXPECT_STREQ(list[0].c_str(), "100% %s %n");
    EXPECT_STREQ(list[1].c_str(), "");
}

TEST(StringListTest, GrowsFromEmpty)
{
    qAudio::StringList list;
    EXPECT_EQ(list.count(), 0);
    list.add(String("%d", 1));
    list.add(String(std::string("two")));
    // An ASSERT, so that the indexing below is not reached with too few entries.
    ASSERT_EQ(list.count(), 2);
    EXPECT_TRUE(list[1] == "two");
}
