// A product's editor opened and closed through the VST 2 test host's editor calls, with audio
// blocks and idle calls between them: the editor window is there after each open and gone after
// each close.
#pragma once

#include "CVst2Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace Vst2EditorReopen {

inline void reopen(const char* library, void* parent, const std::function<unsigned long()>& editorWindow,
                   double toneHz, int times = 10)
{
    Vst2TestHost::CVst2Host host;
    Vst2TestHost::EntryFunction entry = host.loadEntry(library);
    ASSERT_NE(entry, nullptr) << host.error();
    ASSERT_NE(host.create(entry), nullptr);
    host.start(44100.0f, 512);
    std::vector<std::vector<float>> in(2, std::vector<float>(512)), out(2, std::vector<float>(512));
    for (size_t i = 0; i < 512; ++i)
        in[0][i] = in[1][i] = float(0.5 * std::sin(2.0 * M_PI * toneHz * double(i) / 44100.0));
    for (int i = 0; i < times; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, parent), 1);
        for (int block = 0; block < 4; ++block) {
            host.process(in, out, 512);
            host.dispatch(effEditIdle);
        }
        EXPECT_NE(editorWindow(), 0u);
        host.dispatch(effEditClose);
        EXPECT_EQ(editorWindow(), 0u);
        host.process(in, out, 512);
    }
}

}   // namespace Vst2EditorReopen
