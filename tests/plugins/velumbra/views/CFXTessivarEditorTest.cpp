// The Velumbra editor in a headless frame: layout, the split rule with its veils, shared images.
#include "CFXTessivarEditor.h"
#include "VelumbraControls.h"
#include "VelumbraEQDisplay.h"
#include "VelumbraViewsFixture.h"

using namespace Meruv;
using namespace Velumbra;

namespace {

class CFXTessivarEditorTest : public VelumbraViewsTest::CFrameFixture
{};

TEST_F(CFXTessivarEditorTest, EditorBuildsItsControls)
{
    auto* editor = static_cast<CFXTessivarEditor*>(effect.getEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->getEQDisplay(), nullptr);
    EXPECT_NE(gCorvaneDial, nullptr);
    EXPECT_NE(gPrePostButton, nullptr);
    EXPECT_NE(gSoloButton, nullptr);
}

}   // namespace
