/*
 * Tests a single parameter: mapping between plain and normalized values, clamping, unit texts,
 * copying, and the listeners that hear its changes. Most tests fill a setup row, apply it and
 * compare readings, while recording listeners write into a shared log that shows who was called,
 * in what order and with what value. The global allocation functions are replaced here, so one
 * test can count allocations while values are set. Another runs automation on a second thread
 * while listeners are added, removed and deleted.
 */
#include "ParameterProperty.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>
#include <vector>

// Counts allocations while a test asks for it: setting and notifying run on the audio thread.
// The replacement pair below is matched; GCC cannot see that through inlined library code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// Per thread, so allocations made elsewhere during a counted stretch do not disturb the result.
thread_local bool gCountAllocations = false;
thread_local int gAllocationCount = 0;
}   // namespace

// Counts when asked and otherwise behaves as usual. A request for zero bytes becomes one byte,
// because malloc(0) may return null and operator new must not.
void* operator new(std::size_t size)
{
    if (gCountAllocations)
        ++gAllocationCount;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

// The sized form has to be replaced as well, since blocks come from malloc and must end in free
// whichever form is called.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

using Tarsis::ParameterChangeListener;
using Tarsis::ParameterProperty;
using Tarsis::ParameterPropertySetup;

namespace {

// Records which listener heard which value, in call order.
struct CallLog
{
    std::vector<std::pair<int, float>> calls;
};

// Several listeners share one log, which gives a single call order across them. The log is held by
// reference and must outlive the listener.
class RecordingListener : public ParameterChangeListener
{
public:
    RecordingListener(CallLog& log, int tag) : mLog(log), mTag(tag) {}
    void parameterChanged(ParameterProperty* parameter) override
    {
        mLog.calls.emplace_back(mTag, parameter->getCurrentValue());
    }

private:
    CallLog& mLog;
    int mTag;
};

// Fixes what most tests do not care about: names, automateable flag, unit type 10 and numeric ID
// 3. The initial value comes before the default, as in the setup struct.
ParameterPropertySetup row(float minimum, float maximum, float curve = 0.0f, float initial = 0.0f,
                           float defaultValue = 0.0f)
{
    return {"kParam", "Parameter", "Param", minimum, maximum, initial, defaultValue, true, curve, 10, 3};
}

std::vector<int> tagsOf(const CallLog& log)
{
    std::vector<int> tags;
    for (const auto& call : log.calls)
        tags.push_back(call.first);
    return tags;
}

}   // namespace

TEST(ParameterPropertyTest, CurveMapsBothWays)
{
    struct Case
    {
        float curve;
        double normalized;
        double plain;
    };
    // A positive curve pulls the middle down, a negative one lifts it: halfway becomes 1/3 for
    // curve 1 and 2/3 for curve -1. The curve 3 rows show that both ends stay fixed.
    const Case cases[] = {
        {0.0f, 0.25, 0.25}, {1.0f, 0.5, 1.0 / 3.0}, {-1.0f, 0.5, 2.0 / 3.0},
        {3.0f, 0.0, 0.0},   {3.0f, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        ParameterProperty parameter;
        const ParameterPropertySetup setup = row(0.0f, 1.0f, c.curve);
        parameter.setup(&setup);
        EXPECT_NEAR(parameter.denormalize(c.normalized), c.plain, 1e-6);
        EXPECT_NEAR(parameter.normalize(c.plain), c.normalized, 1e-6);
    }
    // On a wider range the curve keeps its shape.
    ParameterProperty parameter;
    const ParameterPropertySetup setup = row(20.0f, 20000.0f, 0.8f);
    parameter.setup(&setup);
    // 0.125 is exact in binary, so the loop really reaches 1.0 and tests both ends.
    for (double x = 0.0; x <= 1.0; x += 0.125)
        EXPECT_NEAR(parameter.normalize(parameter.denormalize(x)), x, 1e-5);
}

TEST(ParameterPropertyTest, SettersClampIntoEitherOrderOfTheRange)
{
    struct Case
    {
        float minimum, maximum;
        bool normalized;
        float input, stored;
    };
    // The minimum may be larger than the maximum. For 10 to 0, plain 12 is clamped to 10, and
    // normalized 1 means the maximum end, which is 0. A NaN becomes the minimum, so it cannot get
    // into the stored value.
    const Case cases[] = {
        {10.0f, 0.0f, false, 12.0f, 10.0f}, {10.0f, 0.0f, false, -3.0f, 0.0f},
        {0.0f, 1.0f, false, 0.4f, 0.4f},    {0.0f, 8.0f, true, 1.5f, 8.0f},
        {0.0f, 8.0f, true, -1.0f, 0.0f},    {10.0f, 0.0f, true, 1.0f, 0.0f},
        {-1.0f, 1.0f, false, NAN, -1.0f},   {0.0f, 8.0f, true, NAN, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " " << c.input);
        ParameterProperty parameter;
        const ParameterPropertySetup setup = row(c.minimum, c.maximum);
        parameter.setup(&setup);
        if (c.normalized)
            parameter.setValue_Normalized(c.input);
        else
            parameter.setValue(c.input);
        EXPECT_FLOAT_EQ(parameter.getCurrentValue(), c.stored);
    }
}

TEST(ParameterPropertyTest, ListenersHearEverySetLastAddedFirstSkippingTheOriginator)
{
    CallLog log;
    RecordingListener first(log, 1), second(log, 2), third(log, 3);
    ParameterProperty parameter;
    parameter.AddListener(&first, false);
    parameter.AddListener(&second, false);
    parameter.AddListener(&third, false);

    parameter.setValue(0.5f);
    parameter.setValue(0.5f);   // the same value notifies again
    // Calls run from the last added listener to the first, and setting an unchanged value is not
    // filtered out.
    EXPECT_EQ(tagsOf(log), (std::vector<int>{3, 2, 1, 3, 2, 1}));

    log.calls.clear();
    // The first argument names the listener that caused the change; it is left out so that it does
    // not hear its own edit.
    parameter.setValue(&second, 0.25f);
    parameter.setValue_Normalized(&third, 1.0f);
    EXPECT_EQ(tagsOf(log), (std::vector<int>{3, 1, 2, 1}));

    log.calls.clear();
    parameter.setNormalized(0.0);
    parameter.setCurve(0.5f);   // a curve change notifies with the value unchanged
    // Two changes reach three listeners each.
    EXPECT_EQ(log.calls.size(), 6u);
    EXPECT_FLOAT_EQ(log.calls.back().second, 0.0f);

    log.calls.clear();
    // The flag silences plain, normalized and curve changes alike.
    parameter.mNotify = false;
    parameter.setValue(0.7f);
    parameter.setValue_Normalized(0.1f);
    parameter.setCurve(0.0f);
    EXPECT_TRUE(log.calls.empty());
}

TEST(ParameterPropertyTest, AddAndForgetListeners)
{
    CallLog log;
    RecordingListener first(log, 1), second(log, 2);
    ParameterProperty parameter;
    parameter.AddListener(&first, true);
    // Passing true calls the listener at once. The second add repeats that call, but the single
    // tag after setValue below shows one registration.
    parameter.AddListener(&first, true);   // present already: called again, not added twice
    parameter.AddListener(nullptr, true);
    EXPECT_EQ(tagsOf(log), (std::vector<int>{1, 1}));

    log.calls.clear();
    parameter.setValue(0.3f);
    EXPECT_EQ(tagsOf(log), (std::vector<int>{1}));

    parameter.AddListener(&second, false);
    parameter.ForgetListener(&first);
    log.calls.clear();
    parameter.setValue(0.4f);
    EXPECT_EQ(tagsOf(log), (std::vector<int>{2}));
}

TEST(ParameterPropertyTest, ListenerRemovedDuringNotificationIsNotCalledAfterwards)
{
    CallLog log;
    ParameterProperty parameter;
    RecordingListener first(log, 1);
    RecordingListener added(log, 9);

    // The last added listener runs first and removes the first one and adds another.
    class Remover : public ParameterChangeListener
    {
    public:
        Remover(ParameterChangeListener* victim, ParameterChangeListener* newcomer)
            : mVictim(victim), mNewcomer(newcomer)
        {}
        void parameterChanged(ParameterProperty* parameter) override
        {
            // Changes the list from inside a running notification: it drops a listener not yet
            // reached, then the one being called, then adds a new one.
            parameter->ForgetListener(mVictim);
            parameter->ForgetListener(this);
            parameter->AddListener(mNewcomer, false);
        }
        ParameterChangeListener* mVictim;
        ParameterChangeListener* mNewcomer;
    } remover(&first, &added);

    parameter.AddListener(&first, false);
    parameter.AddListener(&remover, false);
    parameter.setValue(0.5f);
    // Neither the removed nor the new listener hears the notification in progress. The newcomer
    // joins with the next set, as tag 9 shows.
    EXPECT_TRUE(log.calls.empty());
    parameter.setValue(0.6f);
    EXPECT_EQ(tagsOf(log), (std::vector<int>{9}));
}

// Automation notifies on the audio thread while the editor opens and closes its controls on the
// UI thread: nothing walks freed memory, and a control deleted right after ForgetListener is
// never called again (the sanitizer build sees either fault).
TEST(ParameterPropertyTest, ListenersComeAndGoWhileAnotherThreadAutomates)
{
    // Static because a class local to a function cannot use that function's automatic variables.
    static std::atomic<int> callsAfterDeletion{0};
    class Control : public ParameterChangeListener
    {
    public:
        // Clears the flag as the object dies, so a late call that still finds the memory readable
        // gets counted.
        ~Control() override { mAlive = false; }
        void parameterChanged(ParameterProperty*) override
        {
            if (!mAlive) {
                ++callsAfterDeletion;
            }
            ++mCalls;
        }
        std::atomic<bool> mAlive{true};
        // Atomic because the automation thread increments it while the test thread reads it.
        std::atomic<int> mCalls{0};
    };

    ParameterProperty parameter;
    Control effect;   // stays for the whole test, as the effect does
    parameter.AddListener(&effect, false);
    std::atomic<bool> stop{false};
    std::thread automation([&] {
        float value = 0.0f;
        while (!stop) {
            parameter.setValue_Normalized(value);
            value = value > 0.99f ? 0.0f : value + 0.01f;
        }
    });
    while (effect.mCalls == 0) {
        std::this_thread::yield();   // the automation runs before the controls start coming
    }
    for (int round = 0; round < 3000; ++round) {
        std::vector<Control*> controls;
        for (int i = 0; i < 6; ++i) {
            controls.push_back(new Control);
            // Even rounds also call the control from this thread while it is being added, so both
            // threads may be notifying at the same time.
            parameter.AddListener(controls.back(), round % 2 == 0);
        }
        for (Control* control : controls) {
            // The delete follows directly, so ForgetListener must not return while the other
            // thread is still inside this control.
            parameter.ForgetListener(control);
            delete control;
        }
    }
    stop = true;
    automation.join();
    EXPECT_EQ(callsAfterDeletion, 0);
    // Read after the join, when no other thread can raise the count, so one more set must add
    // exactly one.
    const int heard = effect.mCalls;
    parameter.setValue(0.5f);
    EXPECT_EQ(effect.mCalls, heard + 1);   // only the effect is left
}

TEST(ParameterPropertyTest, ChangingABoundNotifiesOnlyWhenTheValueMoves)
{
    struct Case
    {
        bool minimum;
        float bound, value, expected;
        size_t calls;
    };
    // A bound that passes the value drags it along and notifies once: minimum 0.5 moves 0.2 to
    // 0.5. With 0.7 the value already fits, so the listener stays silent.
    const Case cases[] = {
        {true, 0.5f, 0.2f, 0.5f, 1},  {true, 0.5f, 0.7f, 0.7f, 0},  {true, 0.0f, 0.2f, 0.2f, 0},
        {false, 0.5f, 0.7f, 0.5f, 1}, {false, 0.5f, 0.2f, 0.2f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bound << " " << c.value);
        CallLog log;
        RecordingListener listener(log, 1);
        ParameterProperty parameter;
        // Set before the listener is added, so this change is not counted.
        parameter.setValue(c.value);
        parameter.AddListener(&listener, false);
        if (c.minimum)
            parameter.setMin(c.bound);
        else
            parameter.setMax(c.bound);
        EXPECT_FLOAT_EQ(parameter.getCurrentValue(), c.expected);
        EXPECT_EQ(log.calls.size(), c.calls);
    }
}

TEST(ParameterPropertyTest, ValueReadings)
{
    struct Case
    {
        float value;
        int asInt;
        bool asBool;
    };
    // The integer reading cuts off the fraction, but a value very close to the next whole number
    // counts as that number: 1.99 reads 2 while 2.97 also reads 2. The bool turns true from 0.5
    // upwards.
    const Case cases[] = {
        {1.99f, 2, true}, {-1.99f, -2, false}, {0.5f, 0, true}, {0.49f, 0, false}, {2.97f, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ParameterProperty parameter;
        const ParameterPropertySetup setup = row(-10.0f, 10.0f, 0.0f, c.value);
        parameter.setup(&setup);
        EXPECT_EQ(parameter.getCurrentValue_asINT(), c.asInt);
        EXPECT_EQ(parameter.getCurrentValue_asBOOL(), c.asBool);
    }

    ParameterProperty parameter;
    const ParameterPropertySetup setup = row(0.0f, 100.0f, 0.0f, 40.0f);
    parameter.setup(&setup);
    // Modulation covers a share of the distance left to the bound: 40 + 0.5 * 60 = 70 upwards and
    // 40 - 0.5 * 40 = 20 downwards. The stored value stays at 40.
    EXPECT_FLOAT_EQ(parameter.getCurrentValueModified(0.5f), 70.0f);
    EXPECT_FLOAT_EQ(parameter.getCurrentValueModified(-0.5f), 20.0f);
    EXPECT_FLOAT_EQ(parameter.getCurrentValueModified(0.0f), 40.0f);
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 40.0f);

    // Without modulation the value comes back bit for bit, whatever the range; an empty range
    // gives the value too.
    const ParameterPropertySetup wide = row(50.0f, 22050.0f, 0.0f, 1700.0f);
    parameter.setup(&wide);
    // Compared exactly, because a trip through the normalized form and back could change the last
    // bits.
    EXPECT_EQ(parameter.getCurrentValueModified(0.0f), 1700.0f);
    const ParameterPropertySetup empty = row(3.0f, 3.0f, 0.0f, 3.0f);
    parameter.setup(&empty);
    EXPECT_EQ(parameter.getCurrentValueModified(0.5f), 3.0f);
}

TEST(ParameterPropertyTest, DefaultsAndSetup)
{
    ParameterProperty fresh;
    EXPECT_STREQ(fresh.getUnitName(), "%");
    EXPECT_EQ(fresh.getUnitType(), Tarsis::kUnitPercent);
    EXPECT_EQ(fresh.mAutomationIndex, -1);
    EXPECT_TRUE(fresh.isAutomateable());
    EXPECT_FLOAT_EQ(fresh.getMax(), 1.0f);

    fresh.setDefaultValue(5.0f);
    // The setter clamps to the range, which ends at 1 on a fresh parameter; setup below treats a
    // default differently.
    EXPECT_FLOAT_EQ(fresh.getDefaultValue(), 1.0f);

    const ParameterPropertySetup setup = {"_kGain", "Gain", "Gn", -2.0f, 4.0f, 9.0f,
                                          5.0f,     false,  0.0f, 3,     -7};
    ParameterProperty parameter;
    parameter.setup(&setup);
    EXPECT_FLOAT_EQ(parameter.getDefaultValue(), 5.0f);   // a row's default is taken as it stands
    // The initial value 9 is clamped to the maximum 4, unlike the default.
    EXPECT_FLOAT_EQ(parameter.getCurrentValue(), 4.0f);
    EXPECT_EQ(parameter.getNumericID(), -7);
    EXPECT_STREQ(parameter.getID(), "_kGain");
    EXPECT_STREQ(parameter.getParamShortName(), "Gn");
    EXPECT_STREQ(parameter.getUnitName(), "dB");
    EXPECT_STREQ(parameter.getParameterName()->get(), "Gain");
    EXPECT_FALSE(parameter.isAutomateable());
    EXPECT_FALSE(parameter.setValueFromString(parameter.getParameterName()));

    const std::string longName(200, 'L');
    parameter.setParamLongName(longName.c_str());
    // Names keep 127 characters and IDs 63; longer text is cut without an error.
    EXPECT_EQ(std::string(parameter.getParamLongName()), longName.substr(0, 127));
    parameter.setID(longName.c_str());
    EXPECT_EQ(std::string(parameter.getID()), longName.substr(0, 63));
}

TEST(ParameterPropertyTest, UnitTypesSetTheirUnitTexts)
{
    // The position is the unit type number, so the list needs a text for each type from 0 to 15.
    const char* expected[] = {"ms", "%", "%", "dB", "dB", "Hz", "", "", "", "", "", "", "", "", "", ""};
    for (int type = 0; type <= 15; ++type) {
        SCOPED_TRACE(type);
        ParameterProperty parameter;
        parameter.setUnitType(Tarsis::ParameterUnitType(type));
        EXPECT_STREQ(parameter.getUnitName(), expected[type]);
        EXPECT_STREQ(parameter.getScaleUnit()->get(), expected[type]);
    }
}

TEST(ParameterPropertyTest, CopyTakesDefinitionAndValueButNotListeners)
{
    CallLog log;
    RecordingListener modelListener(log, 1), copyListener(log, 2);
    const ParameterPropertySetup setup = {"kCut",  "Cutoff", "Cut", 20.0f, 20000.0f, 440.0f,
                                          1000.0f, false,    0.7f,  5,     12};
    ParameterProperty model;
    model.setup(&setup);
    model.AddListener(&modelListener, false);
    model.mAutomationIndex = 4;

    ParameterProperty copy;
    copy.AddListener(&copyListener, false);
    copy = model;
    EXPECT_STREQ(copy.getID(), "kCut");
    EXPECT_STREQ(copy.getUnitName(), "Hz");
    EXPECT_FLOAT_EQ(copy.getCurve(), 0.7f);
    EXPECT_FLOAT_EQ(copy.getDefaultValue(), 1000.0f);
    EXPECT_FLOAT_EQ(copy.getCurrentValue(), 440.0f);
    EXPECT_FALSE(copy.isAutomateable());
    EXPECT_EQ(copy.getNumericID(), 12);
    // The index belongs to a place in a manager's list, so the copy does not take over the model's
    // 4.
    EXPECT_EQ(copy.mAutomationIndex, -1);
    // Assignment counts as a change of the target: its own listener hears it once and the model's
    // listener hears nothing.
    EXPECT_EQ(tagsOf(log), (std::vector<int>{2}));
}

TEST(ParameterPropertyTest, SettingAndNotifyingAllocateNothing)
{
    CallLog log;
    // Room for the calls is set aside first, otherwise the growing log would be counted as an
    // allocation of the parameter.
    log.calls.reserve(64);
    RecordingListener first(log, 1), second(log, 2);
    ParameterProperty parameter;
    const ParameterPropertySetup setup = row(20.0f, 20000.0f, 0.7f);
    parameter.setup(&setup);
    parameter.AddListener(&first, false);
    parameter.AddListener(&second, false);

    gAllocationCount = 0;
    gCountAllocations = true;
    parameter.setValue(440.0f);
    parameter.setValue(&first, 880.0f);
    parameter.setValue_Normalized(0.25f);
    parameter.setNormalized(0.5);
    const float normalized = parameter.getCurrentValue_normalized();
    // Switched off before the checks, as the test framework may allocate.
    gCountAllocations = false;

    EXPECT_EQ(gAllocationCount, 0);
    // Two calls for each of the three plain sets and one for the set that names first as its
    // originator: 2 + 1 + 2 + 2 = 7.
    EXPECT_EQ(log.calls.size(), 7u);
    EXPECT_NEAR(normalized, 0.5f, 1e-6f);
}
