// The Quarvo Platterine's instance with its editor open on the headless platform.
#pragma once

#include "CFXOrlempa.h"
#include "CFXOrlempaEditor.h"
#include "ProductEditorFixture.h"

namespace PlatterineTest {

using PlatterineEditorFixture =
    EditorShellTest::ProductEditorFixture<Platterine::CFXOrlempa, Meruv::CFXOrlempaEditor>;

}   // namespace PlatterineTest
