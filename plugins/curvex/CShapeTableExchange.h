// The Curvex shape tables: rendered by a worker, read by the audio thread, handed over without a lock.
#pragma once

#include <atomic>
#include <memory>

namespace Curvex {

// One complete rendering: both transfer tables and the noise floors they were rendered from, so
// that a block always reads tables and floors that belong together.
struct CShapeTableSet
{
    static constexpr int kSize = 32000;   // entry i: output magnitude for input magnitude i / 31999

    float positive[kSize];
    float negative[kSize];
    const float* negativeLookup;   // negative, or positive while the curves are linked
    float noiseFloor[2];           // positive; negative as looked up
};

// Three sets: the one published, the one the audio thread may be reading, and one to render into.
// The audio thread announces the set it reads (acquire) and checks that it is still the published
// one, so the worker never writes into a set a block is reading.
//
// Threads: acquire() on the audio thread, once per block, never waits. beginWrite() and publish()
// on one writer thread at a time (the render worker). getPublished() on any thread, for views and
// tests: the contents may change under a reader once a later set is published twice.
class CShapeTableExchange
{
public:
    // Every set starts with zero tables and infinite noise floors: every sample passes unshaped
    // until the first rendering is published.
    CShapeTableExchange();

    const CShapeTableSet* acquire();
    CShapeTableSet* beginWrite();
    void publish(CShapeTableSet* set);
    const CShapeTableSet* getPublished() const { return mPublished.load(); }

private:
    static constexpr int kSetCount = 3;

    std::unique_ptr<CShapeTableSet[]> mSets;
    std::atomic<CShapeTableSet*> mPublished;
    std::atomic<const CShapeTableSet*> mInUse{nullptr};
};

}   // namespace Curvex
