// The data of one step envelope: up to capacity step values, active count, loop and ping-pong flags.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace libFX {

// The engine sets the step count, loop and ping-pong through the step block and the tick length
// through setTickSampleLength (audio or main thread, plain stores); the editor writes step values
// and flags and reads the count, the value mode and the current position (main thread). Each step
// field is one 32-bit word, stored and loaded atomically (storeValue, loadValue …), so the audio
// thread reads either the old or the new value, never a torn one.
// The block is allocated once at construction, so nothing here allocates afterwards.
class StepEnvelope
{
public:
    enum ValueMode : int
    {
        kUnipolar = 0,           // 0..1
        kUnipolarReversed = 1,   // 0..1, drawn from the top by the editor
        kBipolar = 2             // -1..1
    };

    struct step_t
    {
        uint32_t flags;   // zero when created
        float value;
    };

    // The header of the step block; capacity steps follow it in the same allocation.
    struct step_data_t
    {
        uint32_t capacity;
        uint32_t count;   // active steps
        bool loop;
        bool pingPong;
    };

    static float loadValue(const step_t& step)
    {
        return std::atomic_ref<float>(const_cast<float&>(step.value)).load(std::memory_order_relaxed);
    }
    static void storeValue(step_t& step, float value)
    {
        std::atomic_ref<float>(step.value).store(value, std::memory_order_relaxed);
    }
    static uint32_t loadFlags(const step_t& step)
    {
        return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(step.flags)).load(std::memory_order_relaxed);
    }
    static void storeFlags(step_t& step, uint32_t flags)
    {
        std::atomic_ref<uint32_t>(step.flags).store(flags, std::memory_order_relaxed);
    }

    explicit StepEnvelope(unsigned capacity);
    ~StepEnvelope();
    StepEnvelope(const StepEnvelope&) = delete;
    StepEnvelope& operator=(const StepEnvelope&) = delete;

    void setTickSampleLength(double samples) { mTickLength = samples; }
    double getTickSampleLength() const { return mTickLength; }

    int getValueMode() const { return mValueMode; }
    void setValueMode(int mode) { mValueMode = mode; }

    step_data_t* getStepData() { return mStepData; }
    const step_data_t* getStepData() const { return mStepData; }
    // The capacity steps that follow the header.
    step_t* getSteps();
    const step_t* getSteps() const;

    unsigned getCapacity() const { return mStepData->capacity; }
    unsigned getStepCount() const { return mStepData->count; }
    // Limited to 1 .. capacity.
    void setStepCount(unsigned count);
    void setLoop(bool loop) { mStepData->loop = loop; }
    void setPingPong(bool pingPong) { mStepData->pingPong = pingPong; }

    // 0 outside the capacity.
    float getStepValue(int index) const;
    // Ignored outside the capacity.
    void setStepValue(int index, float value);

    double getStartPosition() const { return mStartPosition; }
    double getCurrentPosition() const { return mCurrentPosition; }

    // Audio thread: the step position at a song position in samples (counted from the start
    // position), stored as the current position for the editor, and the value of the step played
    // there. One cycle is count x tick length; a ping-pong cycle runs forward and then backward.
    // Without loop the row holds its last step after one cycle (ping-pong: the first).
    float readAt(double samplePosition);

private:
    int mValueMode = kUnipolar;
    double mTickLength = 1000.0;   // samples per step
    std::unique_ptr<unsigned char[]> mBlock;
    step_data_t* mStepData = nullptr;
    double mStartPosition = 0.0;
    double mCurrentPosition = 0.0;
};

}   // namespace libFX
