// Two bundles in one process each read their own embedded archive and keep their own store.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

namespace {

class LoadedBundle
{
public:
    // RTLD_LOCAL keeps the equally named probe functions of two bundles apart, and RTLD_NOW makes
    // an unresolved function fail here, where isLoaded reports it.
    explicit LoadedBundle(const char* path) : mHandle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedBundle()
    {
        if (mHandle)
            dlclose(mHandle);
    }
    // A copy would close the same handle a second time.
    LoadedBundle(const LoadedBundle&) = delete;
    LoadedBundle& operator=(const LoadedBundle&) = delete;

    bool isLoaded() const { return mHandle != nullptr; }
    // Looks the function up in this bundle's handle; call it only after isLoaded has returned
    // true.
    void open() { reinterpret_cast<void (*)()>(dlsym(mHandle, "probeOpen"))(); }
    void close() { reinterpret_cast<void (*)()>(dlsym(mHandle, "probeClose"))(); }
    std::string read()
    {
        char text[64] = {};
        auto probeRead = reinterpret_cast<bool (*)(char*, unsigned long)>(dlsym(mHandle, "probeRead"));
        return probeRead(text, sizeof text) ? std::string(text) : std::string("(missing)");
    }

private:
    void* mHandle;
};

}   // namespace

TEST(BundleArchiveTest, EachBundleFindsItsOwnArchive)
{
    LoadedBundle first(TARSIS_PROBE_BUNDLE_A);
    LoadedBundle second(TARSIS_PROBE_BUNDLE_B);
    ASSERT_TRUE(first.isLoaded()) << dlerror();
    ASSERT_TRUE(second.isLoaded()) << dlerror();
    first.open();
    second.open();   // opening in one bundle leaves the other's open archive alone
    EXPECT_EQ(first.read(), "bundle A\n");
    EXPECT_EQ(second.read(), "bundle B, a longer text\n");
    // Closing the first bundle must make its text unavailable while the second still reads its
    // own, which shows that they share no store.
    first.close();
    EXPECT_EQ(first.read(), "(missing)");
    EXPECT_EQ(second.read(), "bundle B, a longer text\n");
    second.close();
}
