// The audio thread's share of sample-accurate automation: queue, split and apply one block.
#include "CPropertyManager.h"
#include "ParameterProperty.h"
#include "TarsisOS.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

class BenchInstance : public Tarsis::TarsisOS
{
public:
    explicit BenchInstance(int parameterCount) : TarsisOS(nullptr)
    {
        // The names are completed before any row is created. The rows take c_str() pointers, and a
        // push_back that makes the vector grow would move its strings, which can invalidate
        // pointers already handed out.
        for (int i = 0; i < parameterCount; ++i) {
            mIds.push_back("p" + std::to_string(i));
        }
        for (int i = 0; i < parameterCount; ++i) {
            const Tarsis::ParameterPropertySetup row{
                mIds[i].c_str(), mIds[i].c_str(), mIds[i].c_str(), 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, 10, i};
            mParameters.CreateProperty(&row);
        }
    }

    Tarsis::ParameterProperty* parameter(int index) { return mParameters.getProperty(index); }

private:
    // Declared before mParameters and so destroyed after it, which keeps the names alive as long
    // as the properties built from them.
    std::vector<std::string> mIds;
    Tarsis::CPropertyManager mParameters;
};

// range(0): events per 512-sample block, each on its own parameter at spread offsets.
void BM_AutomationBlock(benchmark::State& state)
{
    const int eventCount = static_cast<int>(state.range(0));
    BenchInstance instance(eventCount);
    Tarsis::CHostTimeInfo time;
    constexpr int kBlock = 512;
    for (auto _ : state) {
        for (int e = 0; e < eventCount; ++e) {
            // As 37 is odd, the offsets repeat only after 512 events, so up to 64 events never
            // share one. They do not arrive in order: event 13 lands at 481 and event 14 at 518 -
            // 512 = 6.
            instance.addSyncParameterSetEvent(instance.parameter(e), 0.5f, (e * 37) % kBlock);
        }
        instance.prepareSyncParameterSet(time, kBlock);
        int done = 0;
        int subBlocks = 0;
        while (done < kBlock) {
            // Goes in as the rest of the block and is read back as the length of the sub-block to
            // run. The loop ends only because that length moves done forward.
            int length = kBlock - done;
            instance.syncSetParameters(length);
            done += length;
            ++subBlocks;
        }
        // Empties the queue so that the next iteration again handles just eventCount events.
        instance.clearSyncSetEvents();
        benchmark::DoNotOptimize(subBlocks);
    }
}
BENCHMARK(BM_AutomationBlock)->Arg(1)->Arg(8)->Arg(64);

}   // namespace
