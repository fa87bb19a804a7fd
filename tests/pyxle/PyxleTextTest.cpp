// Reply parsing, numbers and version texts, installer addresses and saved file names.
#include "PyxleText.h"
#include "CResultParser.h"
#include "DownloadTarget.h"
#include "PyxleSettings.h"

#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Pyxle;

// Checks the text side of an update from reply to disk: version texts and numbers, the values in a
// server's reply, the installer address, the file name taken from its path, and the saving itself.
// Most tests run a table of inputs and name the current one in a trace, so a new case usually
// needs just a new row. The last test writes real files in a temporary home.
TEST(PyxleTextTest, VersionTextAndLeadingNumbers)
{
    char version[kVersionTextCapacity];
    // One byte per part, highest first: 0x01, 0x00 and 0x09 give 1.0.9.
    convert_int_version_to_string(version, 0x010009);
    EXPECT_STREQ(version, "1.0.9");
    // The top byte is left out, so this is the longest text: 11 characters and a NUL, which
    // kVersionTextCapacity must hold.
    convert_int_version_to_string(version, 0xFFFFFFFF);
    EXPECT_STREQ(version, "255.255.255");

    struct Case
    {
        const char* text;
        int64_t value;
    };
    // Digits are read up to the first other character. The last two rows sit at the limit:
    // INT64_MAX itself, and one more, which gives the same value.
    const Case cases[] = {
        {"1734000000", 1734000000},
        {"42abc", 42},
        {"", 0},
        {" 5", 0},   // no leading blanks
        {"-5", 0},   // no sign
        {nullptr, 0},
        {"99999999999999999999999", INT64_MAX},   // saturates instead of wrapping
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(read_ASCII_Number(c.text), c.value);
    }
}

TEST(PyxleTextTest, ReplyValuesAreFoundAtLineStarts)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* value;
    };
    // A value starts after a run of blanks and = signs and ends with its line. A key that is not
    // found gives an empty string, not null, which EXPECT_STREQ would tell apart.
    const Case cases[] = {
        {"PRODUCT_PAGE=https://p.example/x\nUPDATE=1\nURL=https://h/S.dmg\n", "URL", "https://h/S.dmg"},
        {"UPDATE = 1\r\n", "UPDATE", "1"},   // blanks around "=" and a CR end
        {"UPDATE==1", "UPDATE", "1"},
        {"UPDATE 1", "UPDATE", "1"},
        {"UPDATEX", "UPDATE", "X"},                     // a key followed by other text gives that text
        {"NOURL=https://evil/\nURL=ok", "URL", "ok"},   // not inside another key
        {"PRODUCT_PAGE=a URL=https://evil/", "URL", ""},
        {"UPDATE=0\n", "MISSING", ""},
        {"", "URL", ""},
        {"URL=", "URL", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CResultParser parser(c.text, int(std::strlen(c.text)));
        EXPECT_STREQ(parser.getValueForKey_string(c.key), c.value);
    }

    // The length bounds the text: nothing after it is read, even without a NUL there.
    const char unterminated[] = {'U', 'R', 'L', '=', 'a', 'b', 'c', 'd'};
    // Six bytes cover URL= and ab; c and d lie in the array but past the given length.
    CResultParser cut(unterminated, 6);
    EXPECT_STREQ(cut.getValueForKey_string("URL"), "ab");

    const char* replies[] = {"UPDATE=1", "UPDATE=1\n", "UPDATE = 1\r\n"};
    for (const char* reply : replies) {
        EXPECT_TRUE(CResultParser(reply, int(std::strlen(reply))).getValueForKey_bool("UPDATE")) << reply;
    }
    // The value must be exactly 1, so 11 does not pass on its first digit; an absent key counts as
    // no.
    const char* noOffers[] = {"UPDATE=0", "UPDATE=11", "UPDATE=true", "X=1", "xUPDATE=1"};
    for (const char* reply : noOffers) {
        EXPECT_FALSE(CResultParser(reply, int(std::strlen(reply))).getValueForKey_bool("UPDATE")) << reply;
    }
}

TEST(PyxleTextTest, InstallerAddressMustBeHttpsOnTheUpdateServer)
{
    ServerSettings server;
    server.host = "updates.example";
    server.port = 443;
    struct Case
    {
        const char* url;
        bool accepted;
        const char* path;
    };
    // Scheme and host are compared without regard to case, and a port may be written out if it is
    // the server's. The path is handed on as it stands, blanks included, and is empty when the
    // address has none.
    const Case cases[] = {
        {"https://updates.example/dir/Setup.dmg", true, "/dir/Setup.dmg"},
        {"HTTPS://Updates.Example:443/a b.zip", true, "/a b.zip"},
        {"https://updates.example", true, ""},
        {"http://updates.example/dir/Setup.dmg", false, ""},   // no TLS
        {"https://evil.example/Setup.dmg", false, ""},         // foreign host
        {"https://updates.example.evil/Setup.dmg", false, ""},
        {"https://updates.example@evil.example/x", false, ""},   // user part
        {"https://updates.example:8443/x", false, ""},           // another port
        {"https://updates.example:/x", false, ""},
        {"https://updates.example/x\r\nHost: evil", false, ""},   // header injection
        {"ftp://updates.example/x", false, ""},
        {"updates.example/x", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string host, path;
        int port = 0;
        EXPECT_EQ(splitUpdateURL(c.url, server, host, port, path), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(path, c.path);
            EXPECT_EQ(port, 443);
        }
    }
    std::string host, path;
    int port = 0;
    ServerSettings shortHost;
    shortHost.host = "x";
    // The host agrees with the settings here, so it is not the reason for the refusal; the address
    // is 310 characters long.
    EXPECT_FALSE(splitUpdateURL("https://x/" + std::string(300, 'a'), shortHost, host, port, path));
    EXPECT_FALSE(splitUpdateURL("https://updates.example/x", ServerSettings{}, host, port, path))
        << "no host configured";
}

TEST(PyxleTextTest, SavedNamesAreSafeBaseNames)
{
    struct Case
    {
        std::string path;
        std::string name;
    };
    // The query is cut before the last slash is sought: otherwise /Setup.dmg?id=1&x=/y would give
    // y. Percent codes are not decoded, only the % is dropped. Long names are cut to 128
    // characters with the extension kept: 124 + 4 for .zip.
    const Case cases[] = {
        {"/dir/Setup.dmg", "Setup.dmg"},
        {"/Quarvo Installer-1.0.9_x64.tar.gz", "Quarvo Installer-1.0.9_x64.tar.gz"},
        {"../x", "x"},
        {"/etc/passwd", "passwd"},
        {"/.bashrc", "bashrc"},
        {"/..", kFallbackFileName},
        {"/", kFallbackFileName},
        {"", kFallbackFileName},
        {"/a\x01\x1b[31m\tb\x7f.zip", "a31mb.zip"},
        {"/%2e%2e%2fx", "2e2e2fx"},
        {"/Setup.dmg?id=1&x=/y", "Setup.dmg"},
        {"/na\xc3\xafve.zip", "nave.zip"},
        {"/ . .hidden", "hidden"},
        {"/" + std::string(300, 'a') + ".zip", std::string(124, 'a') + ".zip"},
        {"/" + std::string(300, 'b'), std::string(128, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(safeFileNameFromPath(c.path), c.name);
    }
}

TEST(PyxleTextTest, SavingNeverReplacesAFile)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "pyxle-save");
    const std::filesystem::path desktop = home.desktop();
    std::ofstream(desktop / "Setup.dmg") << "the user's own file";

    std::string saved;
    ASSERT_TRUE(saveAsNewFile(desktop.string(), "Setup.dmg", "ONE", 3, &saved));
    EXPECT_EQ(saved, (desktop / "Setup (1).dmg").string());
    // A trailing slash on the folder makes no difference, and with (1) now taken the number goes
    // up to (2).
    ASSERT_TRUE(saveAsNewFile(desktop.string() + "/", "Setup.dmg", "TWO", 3, &saved));
    EXPECT_EQ(saved, (desktop / "Setup (2).dmg").string());
    // A free name is used without a number, and empty content still makes a file.
    ASSERT_TRUE(saveAsNewFile(desktop.string(), "README", "", 0, &saved));
    EXPECT_EQ(saved, (desktop / "README").string());

    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(desktop / "Setup.dmg"), "the user's own file");
    EXPECT_EQ(read(desktop / "Setup (1).dmg"), "ONE");
    EXPECT_EQ(read(desktop / "Setup (2).dmg"), "TWO");
    struct stat status
    {};
    ASSERT_EQ(::stat((desktop / "Setup (1).dmg").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    // A missing folder: nothing is written anywhere.
    EXPECT_FALSE(saveAsNewFile((desktop / "missing").string(), "x", "1", 1, &saved));
    // Four entries: the user's file, two numbered ones and README. A folder created for the failed
    // save would make five.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(desktop), {}), 4);
}
