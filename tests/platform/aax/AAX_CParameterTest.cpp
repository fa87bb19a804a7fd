// Host-side parameters, their manager and the packet dispatcher.
#include "AAX_CParameter.h"
#include "AAX_CPacketDispatcher.h"
#include "AAX_CParameterManager.h"
#include "AAX_IController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Checks how parameters turn normalised values into text and packets, how their edits become host
// requests, and when the dispatcher posts. The recording host is both controller and automation
// delegate, so it logs packets and requests alike. Requests travel from a parameter through the
// delegate, while packets travel from the manager's parameters through the dispatcher.
class CRecordingHost : public AAX_IController, public AAX_IAutomationDelegate
{
public:
    AAX_Result GetSampleRate(AAX_CSampleRate* rate) const override
    {
        *rate = 48000.0f;
        return AAX_SUCCESS;
    }
    AAX_Result GetHostName(AAX_IString* name) const override
    {
        name->Set("host");
        return AAX_SUCCESS;
    }
    AAX_Result SetSignalLatency(int32_t) override { return AAX_SUCCESS; }
    // Logs the packet before giving the preset answer, so refused packets are counted as well.
    AAX_Result PostPacket(AAX_CFieldIndex field, const void* data, uint32_t size) override
    {
        uint32_t word = 0;
        // Copies at most 4 bytes; a shorter packet leaves the remaining bytes of the word at zero.
        std::memcpy(&word, data, std::min<uint32_t>(size, 4));
        mPackets.emplace_back(field, word);
        return mPacketAnswer;
    }
    AAX_IAutomationDelegate* GetAutomationDelegate() override { return this; }
    AAX_ITransport* GetTransport() override { return nullptr; }
    AAX_IEffectParameters* GetEffectParameters() override { return nullptr; }
    // Just logs the request and does not call back into the parameter, so a value seen there
    // afterwards was kept by the parameter itself. std::to_string writes six decimals, hence "set
    // a 0.500000" below.
    AAX_Result PostSetValueRequest(AAX_CParamID id, double value) override
    {
        mRequests.push_back("set " + std::string(id) + " " + std::to_string(value));
        return AAX_SUCCESS;
    }
    AAX_Result PostTouchRequest(AAX_CParamID id) override
    {
        mRequests.push_back("touch " + std::string(id));
        return AAX_SUCCESS;
    }
    AAX_Result PostReleaseRequest(AAX_CParamID id) override
    {
        mRequests.push_back("release " + std::string(id));
        return AAX_SUCCESS;
    }

    std::vector<std::pair<AAX_CFieldIndex, uint32_t>> mPackets;
    std::vector<std::string> mRequests;
    // Tests change this to make the host refuse packets.
    AAX_Result mPacketAnswer = AAX_SUCCESS;
};

// Gives the float's bit pattern, to be compared with the raw word logged by PostPacket. memcpy
// avoids reading a float through an integer pointer.
uint32_t bitsOf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}   // namespace

TEST(AAX_CParameterTest, LinearTaperAndNumberDisplay)
{
    // On a range of 0 to 10 the default of 5 has the normalised value 0.5.
    AAX_CParameter<float> parameter("gain", AAX_CString("Gain"), 5.0f,
                                    AAX_CLinearTaperDelegate<float>(0.0f, 10.0f),
                                    AAX_CNumberDisplayDelegate<float>(), true);
    EXPECT_STREQ(parameter.Identifier(), "gain");
    EXPECT_DOUBLE_EQ(parameter.GetNormalizedDefaultValue(), 0.5);
    EXPECT_EQ(parameter.GetNumberOfSteps(), 128u);
    EXPECT_EQ(parameter.GetType(), AAX_eParameterType_Continuous);
    struct Case
    {
        double normalized;
        double stored;
        const char* text;
    };
    // The input is clamped to 0..1 before it is mapped to the range: 1.5 is stored as 1 and shown
    // as 10.00, while 0.25 gives 0.25 * 10 = 2.50.
    const Case cases[] = {{0.25, 0.25, "2.50"}, {1.5, 1.0, "10.00"}, {-2.0, 0.0, "0.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normalized);
        parameter.UpdateNormalizedValue(c.normalized);
        EXPECT_DOUBLE_EQ(parameter.GetNormalizedValue(), c.stored);
        AAX_CString text;
        EXPECT_TRUE(parameter.GetValueString(&text));
        EXPECT_EQ(text.StdString(), c.text);
    }
}

TEST(AAX_CParameterTest, BinaryTaperDisplayAndPacket)
{
    AAX_CParameter<bool> bypass("bypass", AAX_CString("Bypass"), false, AAX_CBinaryTaperDelegate<bool>(),
                                AAX_CBinaryDisplayDelegate<bool>("off", "on"), true);
    // The switch-over is at 0.5 inclusive: 0.49 is still off and 0.5 is on.
    const std::pair<double, int32_t> cases[] = {{0.0, 0}, {0.49, 0}, {0.5, 1}, {1.0, 1}};
    for (const auto& [normalized, expected] : cases) {
        bypass.UpdateNormalizedValue(normalized);
        // Neither valid packet value, so a call that wrote nothing would be caught.
        int32_t packet = -1;
        bypass.GetPacketValue(&packet);
        EXPECT_EQ(packet, expected) << normalized;
        AAX_CString text;
        bypass.GetValueString(&text);
        EXPECT_EQ(text.StdString(), expected ? "on" : "off");
    }
}

TEST(AAX_CParameterTest, RequestsGoThroughTheDelegate)
{
    CRecordingHost host;
    AAX_CParameterManager manager;
    // Gives the manager its host before the parameter is added, so that the parameter's requests
    // can reach the delegate.
    manager.Initialize(&host);
    manager.AddParameter(new AAX_CParameter<float>("a", AAX_CString("A"), 0.0f,
                                                   AAX_CLinearTaperDelegate<float>(),
                                                   AAX_CNumberDisplayDelegate<float>(), true));
    // A null parameter is ignored and takes no slot, so the count below is 1.
    manager.AddParameter(nullptr);
    ASSERT_EQ(manager.NumParameters(), 1);
    EXPECT_EQ(manager.GetParameterIndex("a"), 0);
    // An unknown ID gives -1 as an index, whereas the pointer lookups return null.
    EXPECT_EQ(manager.GetParameterIndex("b"), -1);
    EXPECT_EQ(manager.GetParameterByID(nullptr), nullptr);
    EXPECT_EQ(manager.GetParameter(1), nullptr);

    AAX_IParameter* parameter = manager.GetParameterByID("a");
    parameter->Touch();
    parameter->SetNormalizedValue(0.5);
    parameter->Release();
    // The log must match in order too: the set request has to fall between touch and release.
    EXPECT_EQ(host.mRequests, (std::vector<std::string>{"touch a", "set a 0.500000", "release a"}));
    EXPECT_DOUBLE_EQ(parameter->GetNormalizedValue(), 0.5);   // kept while the host answers
}

TEST(AAX_CPacketDispatcherTest, PostsOnceThenAfterEachChange)
{
    CRecordingHost host;
    // This manager gets no host, because the dispatcher receives its own pointer and the test
    // changes the value directly.
    AAX_CParameterManager manager;
    manager.AddParameter(new AAX_CParameter<float>("level", AAX_CString("Level"), 0.25f,
                                                   AAX_CLinearTaperDelegate<float>(),
                                                   AAX_CNumberDisplayDelegate<float>(), true));
    AAX_CPacketDispatcher dispatcher;
    // Dispatching before Initialize() is an error rather than a crash.
    EXPECT_EQ(dispatcher.Dispatch(), AAX_ERROR_NULL_OBJECT);
    dispatcher.Initialize(&host, &manager);
    EXPECT_EQ(dispatcher.RegisterPacket("level", 3, &AAX_CPacketDispatcher::GenerateSingleValuePacket),
              AAX_SUCCESS);
    EXPECT_NE(dispatcher.RegisterPacket(nullptr, 3, &AAX_CPacketDispatcher::GenerateSingleValuePacket),
              AAX_SUCCESS);
    // The manager does not know this ID. The single packet counted below shows that nothing is
    // posted for it.
    dispatcher.RegisterPacket("missing", 4, &AAX_CPacketDispatcher::GenerateSingleValuePacket);

    // A newly registered packet is due at once, so the first call posts it and the second finds
    // nothing to do.
    dispatcher.Dispatch();
    dispatcher.Dispatch();
    ASSERT_EQ(host.mPackets.size(), 1u);
    EXPECT_EQ(host.mPackets[0], std::make_pair(AAX_CFieldIndex(3), bitsOf(0.25f)));

    manager.GetParameterByID("level")->UpdateNormalizedValue(0.75);
    // Marks the packet as due again, so the next dispatch posts the new value.
    dispatcher.SetDirty("level");
    host.mPacketAnswer = AAX_ERROR_INVALID_FIELD_INDEX;   // refused: stays due
    EXPECT_EQ(dispatcher.Dispatch(), AAX_ERROR_INVALID_FIELD_INDEX);
    host.mPacketAnswer = AAX_SUCCESS;
    EXPECT_EQ(dispatcher.Dispatch(), AAX_SUCCESS);
    // One initial packet, one refused attempt and its repeat make three.
    ASSERT_EQ(host.mPackets.size(), 3u);
    EXPECT_EQ(host.mPackets[2], std::make_pair(AAX_CFieldIndex(3), bitsOf(0.75f)));
}
