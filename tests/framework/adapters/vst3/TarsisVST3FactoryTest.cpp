// The module's factory: class registration, class ids and instance creation.
#include "CProbeInstance.h"
#include "TarsisVST3Module.h"
#include "Tarsis_VST3.h"
#include "Vst3Factory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Steinberg;

// Walks the module the way a host does. It fetches the factory, reads the vendor and class
// records, creates the one class by its id as an edit controller, runs that controller through
// initialize and terminate, then calls the module entry and exit functions. Every reference taken
// on the way is given back.
TEST(TarsisVST3FactoryTest, RegistersTheBundlesPluginUnderItsClassId)
{
    IPluginFactory* factory = GetPluginFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(GetPluginFactory(), factory);   // one factory for the life of the module
    // Gives back the reference from the second GetPluginFactory call; the first is kept until the
    // end of the test.
    factory->release();

    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Dornvale Audio / Ostrander");
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    ASSERT_EQ(factory->countClasses(), 1);

    void* face = nullptr;
    ASSERT_EQ(factory->queryInterface(IPluginFactory2::iid.bytes, &face), kResultOk);
    auto* factory2 = static_cast<IPluginFactory2*>(face);
    PClassInfo2 classInfo{};
    ASSERT_EQ(factory2->getClassInfo2(0, &classInfo), kResultOk);
    // The class id is sixteen raw bytes without a terminator, so it is compared by length and not
    // as a string.
    EXPECT_EQ(std::memcmp(classInfo.cid, "qAudOSDRWRPRTprb", 16), 0);
    EXPECT_EQ(classInfo.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ(classInfo.category, "Audio Module Class");
    EXPECT_STREQ(classInfo.name, "Tarsis Probe");
    EXPECT_STREQ(classInfo.subCategories, "Fx|Ostrander");
    EXPECT_STREQ(classInfo.vendor, "Ostrander");
    EXPECT_STREQ(classInfo.version, "1.0.9");
    EXPECT_STREQ(classInfo.sdkVersion, "VST 3.1.0");
    EXPECT_EQ(classInfo.classFlags, 0u);
    factory2->release();

    void* object = nullptr;
    ASSERT_EQ(factory->createInstance("qAudOSDRWRPRTprb", Vst::IEditController::iid.bytes, &object),
              kResultOk);
    auto* controller = static_cast<Vst::IEditController*>(object);
    EXPECT_EQ(controller->initialize(nullptr), kResultOk);
    EXPECT_GT(controller->getParameterCount(), 0);
    controller->terminate();
    // Zero shows that the reference handed out by createInstance was the last one, so initialize
    // and terminate left none behind.
    EXPECT_EQ(controller->release(), 0u);
    factory->release();

    EXPECT_TRUE(InitModule());
    EXPECT_TRUE(DeinitModule());
    EXPECT_TRUE(ModuleEntry(nullptr));
    EXPECT_TRUE(ModuleExit());
}
