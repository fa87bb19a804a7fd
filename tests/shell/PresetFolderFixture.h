// A content folder of the test effect in a temporary home, with scripted answers to every
// question, and small helpers to put preset files into it.
#pragma once

#include "CScriptedDialogPresenter.h"
#include "CSinglePresetFile.h"
#include "CTestEffect.h"
#include "ContentLocation.h"
#include "IPresetBrowserInterface.h"
#include "ShellTestSupport.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ShellTest {

class PresetFolderTest : public ::testing::Test
{
protected:
    PresetFolderTest()
        : mHome(TARSIS_TEST_BINARY_DIR, std::string("presets-") + testName()),
          mContent(mHome.root() / "Content" / "ShellTestFX")
    {
        // The content folder preference is per process: every test names its own folder.
        setContentLocationRoot("ShellTestFX", mContent.c_str());
    }

    static std::string testName()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "-" + info->name();
    }

    // The preset folder as the interface holds it, with its trailing "/".
    std::string folder() const { return mContent.string() + "/"; }
    std::string pathOf(const std::string& relative) const { return folder() + relative; }

    // A preset of the test effect with the given gain and mode at relative.
    void writePreset(const std::string& relative, float gain, float mode = 0.0f)
    {
        std::filesystem::create_directories(std::filesystem::path(pathOf(relative)).parent_path());
        CTestEffect source;
        source.getPropertyManager()->getProperty("kGain")->setValue(gain);
        source.getPropertyManager()->getProperty("kMode")->setValue(mode);
        Meruv::CSinglePresetFile file;
        ASSERT_TRUE(file.saveToFile(&source, pathOf(relative).c_str())) << relative;
    }

    void writeFile(const std::string& relative, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(pathOf(relative)).parent_path());
        std::ofstream(pathOf(relative), std::ios::binary) << bytes;
    }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    // "category/name", or "name" without a category, for every entry in list order.
    static std::vector<std::string> entries(const IPresetBrowserInterface& presets)
    {
        std::vector<std::string> out;
        for (int i = 0; i < presets.getNumPresets(); ++i) {
            const IPresetBrowserInterface::PRESET_INFO* info = presets.getPresetInfo(i);
            out.push_back(info->category.empty() ? info->name : info->category + "/" + info->name);
        }
        return out;
    }

    // The list index of the entry "category/name" or "name"; -1 when not listed.
    static int indexOf(const IPresetBrowserInterface& presets, const std::string& entry)
    {
        const std::vector<std::string> all = entries(presets);
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] == entry) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    static float valueOf(CInsertFX& effect, const char* id)
    {
        return effect.getPropertyManager()->getProperty(id)->getCurrentValue();
    }

    static void setValue(CInsertFX& effect, const char* id, float value)
    {
        effect.getPropertyManager()->getProperty(id)->setValue(value);
    }

    TestSupport::TemporaryHome mHome;
    std::filesystem::path mContent;
    MacOS::CScriptedDialogPresenter mDialogs;
};

}   // namespace ShellTest
