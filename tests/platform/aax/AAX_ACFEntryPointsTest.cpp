// The ACF entry points over a description this test supplies.
#include "AAX_ACF.h"
#include "AAX_CEffectGUI.h"
#include "AAX_ICollection.h"

#include <gtest/gtest.h>

namespace {

// Calls the ACF entry points directly, with this file supplying the effect description they ask
// for. The globals record how often and with which collection it was asked, and choose its answer.
// The start count outlives a single test, so each test must balance its startups with shutdowns.
int gDescriptions = 0;
AAX_ICollection* gLastCollection = nullptr;
// A test that sets an error here must restore success, or later registrations fail too.
AAX_Result gDescriptionAnswer = AAX_SUCCESS;

// Plays the host and its collection in one object. The entry point receives the unknown interface
// and has to query for the collection.
class CCollectionHost : public IACFUnknown, public AAX_ICollection
{
public:
    ACFRESULT QueryInterface(const acfIID& iid, void** out) override
    {
        *out = iid == IID_IAAXCollectionV1 ? static_cast<AAX_ICollection*>(this) : nullptr;
        return *out ? ACF_OK : ACF_E_NOINTERFACE;
    }
    // The object lives on the test's stack, so the reference count is constant and Release deletes
    // nothing.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    AAX_IEffectDescriptor* NewDescriptor() override { return nullptr; }
    AAX_Result AddEffect(const char*, AAX_IEffectDescriptor*) override { return AAX_SUCCESS; }
    AAX_Result SetManufacturerName(const char*) override { return AAX_SUCCESS; }
    AAX_Result AddPackageName(const char*) override { return AAX_SUCCESS; }
    AAX_Result SetPackageVersion(uint32_t) override { return AAX_SUCCESS; }
};

// The overrides do nothing, as the tests need just a live editor object.
class CEmptyEditor : public AAX_CEffectGUI
{
protected:
    void CreateViewContents() override {}
    void CreateViewContainer() override {}
    void DeleteViewContainer() override {}
};

}   // namespace

// Kept outside the unnamed namespace so that the entry points can link to it.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    ++gDescriptions;
    gLastCollection = collection;
    return gDescriptionAnswer;
}

TEST(AAX_ACFEntryPointsTest, RegisterPluginDescribesIntoTheHostsCollection)
{
    CCollectionHost host;
    ASSERT_EQ(ACFStartup(&host), ACF_OK);
    // A non-null dummy that is not dereferenced here, so the null seen afterwards shows that the
    // call cleared it.
    IACFPluginDefinition* definition = reinterpret_cast<IACFPluginDefinition*>(&host);
    EXPECT_EQ(ACFRegisterPlugin(&host, &definition), ACF_OK);
    EXPECT_EQ(definition, nullptr);
    EXPECT_EQ(gDescriptions, 1);
    EXPECT_EQ(gLastCollection, static_cast<AAX_ICollection*>(&host));

    gDescriptionAnswer = AAX_ERROR_NULL_OBJECT;   // the description's failure reaches the host
    EXPECT_EQ(ACFRegisterPlugin(&host, nullptr), AAX_ERROR_NULL_OBJECT);
    gDescriptionAnswer = AAX_SUCCESS;
    // A null host is refused before the description runs, which is why the count stays at 2.
    EXPECT_EQ(ACFRegisterPlugin(nullptr, nullptr), ACF_E_INVALIDARG);
    EXPECT_EQ(gDescriptions, 2);
    EXPECT_EQ(ACFShutdown(&host), ACF_OK);
}

TEST(AAX_ACFEntryPointsTest, StartupShutdownUnloadAndVersion)
{
    EXPECT_EQ(ACFShutdown(nullptr), ACF_E_UNEXPECTED);   // never started
    // Startups are counted: two of them allow two shutdowns, and the third is an error.
    EXPECT_EQ(ACFStartup(nullptr), ACF_OK);
    EXPECT_EQ(ACFStartup(nullptr), ACF_OK);
    EXPECT_EQ(ACFShutdown(nullptr), ACF_OK);
    EXPECT_EQ(ACFShutdown(nullptr), ACF_OK);
    EXPECT_EQ(ACFShutdown(nullptr), ACF_E_UNEXPECTED);

    EXPECT_EQ(ACFCanUnloadNow(nullptr), ACF_OK);
    {
        // A living editor holds back unloading. The inner scope destroys it before the next query.
        CEmptyEditor editor;
        EXPECT_EQ(ACFCanUnloadNow(nullptr), ACF_FALSE);
    }
    EXPECT_EQ(ACFCanUnloadNow(nullptr), ACF_OK);

    uint64_t version = 0;
    EXPECT_EQ(ACFGetSDKVersion(&version), ACF_OK);
    EXPECT_EQ(version, kAAX_SDKVersion);
    EXPECT_EQ(ACFGetSDKVersion(nullptr), ACF_E_INVALIDARG);
    IACFComponentDefinition* component = nullptr;
    EXPECT_EQ(ACFRegisterComponent(nullptr, 0, &component), ACF_E_CLASSNOTREG);
    EXPECT_EQ(ACFRegisterComponent(nullptr, 0, nullptr), ACF_E_INVALIDARG);
}
