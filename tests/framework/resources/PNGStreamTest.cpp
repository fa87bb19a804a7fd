// The three PNG input streams.
#include "ArchiveBytes.h"
#include "PNGFileStream.h"
#include "PNGNewResourceStream.h"
#include "PNGResourceStream.h"
#include "ResourceAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ArchiveBytes;

TEST(PNGStreamTest, ResourceStreamReadsWholeRequestsOnly)
{
    // The raw archive must stay alive until FreeResources, so it is declared outside the block
    // that holds the streams.
    const Bytes archive =
        makeArchive({{"Knob.png", textBytes("0123456789")}, {"Empty.png", {}}}, Storage::kRaw);
    SetResourcePtr(reinterpret_cast<const char*>(archive.data()), long(archive.size()));
    {
        Meruv::PNGNewResourceStream empty;
        // An entry without data counts as a failure to open, just like a missing name.
        EXPECT_FALSE(empty.open("Empty.png"));
        Meruv::PNGNewResourceStream missing;
        EXPECT_FALSE(missing.open("Missing.png"));

        Meruv::PNGNewResourceStream stream;
        ASSERT_TRUE(stream.open("Knob.png"));
        unsigned char buffer[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
        stream.read(buffer, 4);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "0123----");
        // Asking for more than remains copies nothing and keeps the position.
        std::fill(buffer, buffer + 8, '-');
        // 4 of the 10 bytes are used, so 6 remain and a request for 7 is refused as a whole. The
        // next read of 6 then starts at '4', which shows that the position did not move.
        stream.read(buffer, 7);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "--------");
        stream.read(buffer, 6);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), "456789");
        // The position is now at the end; a request for nothing must still be harmless there.
        stream.read(buffer, 0);
    }   // the stream gives its copy back here; AddressSanitizer catches a leak or double free
    FreeResources();
}

TEST(PNGStreamTest, DescriptionStreamNeverOpens)
{
    Meruv::PNGResourceStream stream;
    EXPECT_FALSE(stream.open(Meruv::CResourceDescription{7, "Knob.png"}));
    unsigned char buffer[2] = {'a', 'b'};
    // After the refused open a read must leave the buffer as it was.
    stream.read(buffer, 2);
    EXPECT_EQ(buffer[0], 'a');
}

TEST(PNGStreamTest, FileStreamReadsTheFile)
{
    const auto path = std::filesystem::path(TARSIS_TEST_BINARY_DIR) / "stream.png";
    // The temporary ofstream closes at the end of this statement, so the bytes are on disk before
    // the stream opens the file.
    std::ofstream(path, std::ios::binary) << "PNGDATA";
    Meruv::PNGFileStream stream;
    unsigned char buffer[8] = {};
    stream.read(buffer, 3);   // nothing open: nothing read
    EXPECT_EQ(buffer[0], 0);
    EXPECT_FALSE(stream.open((path.string() + ".missing").c_str()));
    // The same stream object opens here after a failed attempt, so a failure must leave it usable.
    ASSERT_TRUE(stream.open(path.c_str()));
    stream.read(buffer, 3);
    stream.read(buffer + 3, 4);
    // The two reads join to 7 bytes, and the eighth, still zero from the initializer, ends the
    // string.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), "PNGDATA");
}
