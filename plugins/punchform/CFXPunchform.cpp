// Punchform effect: construction, parameters into the engine, links, solos, scopes and the chunk.
#include "CFXPunchform.h"

#include "BufferMath.h"
#include "CFXPunchformEditor.h"

#include <algorithm>

namespace Punchform {

namespace {

// Stored names; saved projects rely on them.
constexpr const char* kLinkEntries[kNumLinks] = {"LINK_ATTACK_BOOST", "LINK_SUSTAIN_BOOST"};
// The boost rows each link ties together, band 1 first.
constexpr int kLinkedRows[kNumLinks][2] = {{kB1AttackBoost, kB2AttackBoost}, {kB1SusBoost, kB2SusBoost}};

}   // namespace

// Both AddListener loops ask for an immediate call, so parameterChanged already runs while this
// constructor is filling its tables. That is why a property pointer is stored before its listener
// is added.
CFXPunchform::CFXPunchform()
{
    mEngine.setBlockSize(1024);
    for (int row = 0; row < kNumParams; ++row) {
        Tarsis::ParameterProperty* parameter = mPropertyManager.CreateProperty(&gPunchformParams[row]);
        mProperties[row] = parameter;
        // The index needs the two solo rows to be neighbours, so that kB1Solo gives 0 and kB2Solo
        // gives 1.
        if (row == kB1Solo || row == kB2Solo) {
            mSoloProperties[row - kB1Solo] = parameter;
        }
        // The engine receives the row's value at once.
        parameter->AddListener(this, true);
    }
    for (Meruv::CMultiLayerScopeDataProvider& scope : mScopes) {
        scope.initialize(kScopeLayers);
        scope.setVisibleTime(kScopeVisibleMs);
    }
    // The links follow the parameters because linkChanged reads the boost properties. A link whose
    // initial value is on copies band 1's boost at this point.
    for (int link = 0; link < kNumLinks; ++link) {
        mLinks[link].setup(&gPunchformLinks[link]);
        mLinks[link].AddListener(this, true);
    }
    attachParameterToSlot(0, 0);
    loadDefaultSettings();
    pointScopesAtDisplay();
}

CFXPunchform::~CFXPunchform()
{
    // The parameters outlive the engine (they belong to the base): never notify into it again.
    for (Tarsis::ParameterProperty& link : mLinks) {
        // The link switches are members of this class and not in the property manager, so the loop
        // below does not reach them.
        link.ForgetListener(this);
    }
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        mPropertyManager.getProperty(i)->ForgetListener(this);
    }
    // The editor's controls listen to the parameters: it goes while they still exist.
    if (Meruv::CFXPunchformEditor* editor = mEditor.exchange(nullptr)) {
        editor->forget();
    }
}

Meruv::CFXGenericEditor* CFXPunchform::getEditor()
{
    // A plain check and store is enough because the main thread alone creates the editor. The
    // release store pairs with the acquire load in feedEditor: an audio thread that sees the
    // pointer also sees a fully constructed editor.
    if (mEditor.load(std::memory_order_acquire) == nullptr) {
        mEditor.store(new Meruv::CFXPunchformEditor(this), std::memory_order_release);
    }
    return mEditor.load(std::memory_order_acquire);
}

void CFXPunchform::process(float** in, float** out, Tarsis::CHostTimeInfo& time, long frames)
{
    if (frames <= 0 || !in || !out) {
        return;
    }
    // The display holds one announced block; a longer one runs in pieces, each fed to the editor.
    const long displayed = static_cast<long>(mEngine.getDisplayBuffer().getChannelLength()) -
                           libFX::libFXPunchform::kDisplayMargin;
    // A display no longer than its margin leaves nothing to split by, so the block then runs
    // whole. With room for 1024 frames, a block of 2500 runs as 1024, 1024 and 452.
    const long piece = displayed > 0 ? displayed : frames;
    // Both lengths are capped at 2^24 before the cast, because a long may not fit an int.
    DSP::BufferMath::forEachStereoPiece(in, out, static_cast<int>(std::min(frames, 1L << 24)),
                                        static_cast<int>(std::min(piece, 1L << 24)),
                                        [this, &time](float** pieceIn, float** pieceOut, int n) {
                                            mEngine.process(pieceIn, pieceOut, n, time.samplePosition);
                                            // The feed has to follow its own piece at once, since
                                            // the next piece overwrites the display channels.
                                            feedEditor(n);
                                        });
}

void CFXPunchform::feedEditor(long frames)
{
    Meruv::CFXPunchformEditor* editor = mEditor.load(std::memory_order_acquire);
    // Scopes and meters cost nothing while no editor is open; the scopes then simply receive no
    // data for that time.
    if (editor == nullptr || !editor->isEditorOpen()) {
        return;
    }
    for (int band = 0; band < 2; ++band) {
        Meruv::CMultiLayerScopeDataProvider::channel_info_t* layers[kScopeLayers];
        for (int layer = 0; layer < kScopeLayers; ++layer) {
            layers[layer] = &mScopeChannels[band][layer];
        }
        mScopes[band].update(layers, static_cast<int>(frames));
    }
    editor->copyBuffer(getDisplayChannels(), frames);
}

void CFXPunchform::pointScopesAtDisplay()
{
    // The scope layers keep raw pointers into the display buffer, so this must run again whenever
    // that buffer may have been reallocated.
    Tarsis::CNChannelBuffer& display = mEngine.getDisplayBuffer();
    for (int band = 0; band < 2; ++band) {
        // The bands lie one after the other in the buffer, seven channels each: band 1 starts at
        // channel 7, and its boosted attack envelope is channel 7 + 5 = 12.
        const auto first = static_cast<unsigned long>(band * libFX::CTransientBand::kDisplayChannels);
        // Stereo, both channels combined.
        mScopeChannels[band][0] = {2,
                                   4,
                                   {display.getChannel(first + libFX::CTransientBand::kDisplayLeft),
                                    display.getChannel(first + libFX::CTransientBand::kDisplayRight)}};
        mScopeChannels[band][1] = {
            1, 0, {display.getChannel(first + libFX::CTransientBand::kDisplayAttackBoosted), nullptr}};
        mScopeChannels[band][2] = {
            1, 0, {display.getChannel(first + libFX::CTransientBand::kDisplaySustainBoosted), nullptr}};
    }
}

void CFXPunchform::setSampleRate(float rate)
{
    CInsertFX::setSampleRate(rate);
    // isActive compares the tail counter with this length, so the effect counts as active only
    // while the counter is below 1.
    mTailLength = 1;
    mEngine.setSampleRate(rate);
    for (Meruv::CMultiLayerScopeDataProvider& scope : mScopes) {
        scope.setSampleRate(rate);
    }
}

void CFXPunchform::setBlockSize(long frames)
{
    CInsertFX::setBlockSize(frames);
    // Zero or negative sizes become 1 and huge ones 1048576, which also keeps the cast to int in
    // range.
    mEngine.setBlockSize(static_cast<int>(std::clamp(frames, 1L, 1L << 20)));
    // The new block size may have moved the display channels, and the old pointers would then
    // dangle.
    pointScopesAtDisplay();
}

void CFXPunchform::reset()
{
    mEngine.reset();
}

Tarsis::ParameterProperty* CFXPunchform::getParameterProperty(int id)
{
    return mPropertyManager.getPropertyByID(id);
}

float* CFXPunchform::getModValuePRT(int id)
{
    // The caller gets a pointer into this effect's own array and may write through it. A new
    // amount reaches the engine with the next parameterChanged for that row, for instance through
    // updateParameter.
    return id >= 0 && id < kNumParams ? &mModValues[id] : nullptr;
}

const Tarsis::ParameterPropertySetup* CFXPunchform::getPPSetup(int row)
{
    return row >= 0 && row < kNumParams ? &gPunchformParams[row] : nullptr;
}

Tarsis::ParameterProperty* CFXPunchform::getLinkPP(int index)
{
    return index >= 0 && index < kNumLinks ? &mLinks[index] : nullptr;
}

Meruv::CMultiLayerScopeDataProvider* CFXPunchform::getScopeDataProvider(int band)
{
    return band >= 0 && band < 2 ? &mScopes[band] : nullptr;
}

void CFXPunchform::parameterChanged(Tarsis::ParameterProperty* parameter)
{
    const int64_t id = parameter->getNumericID();
    // Link switches report through this same listener and have no engine row, so they are sorted
    // out before the ID is used as an index.
    if (id == kLinkAttackBoostID || id == kLinkSustainBoostID) {
        linkChanged(id == kLinkAttackBoostID ? kLinkAttackBoost : kLinkSustainBoost, parameter);
        return;
    }
    if (id < 0 || id >= kNumParams) {
        return;
    }
    const int row = static_cast<int>(id);
    const float value = parameter->getCurrentValueModified(mModValues[row]);
    // A solo change from outside goes to soloChanged and stops here. The setValue calls made there
    // come back with the guard set, fall through and reach the engine at the end.
    if ((row == kB1Solo || row == kB2Solo) && !mSoloReentry) {
        soloChanged(row, parameter, value);
        return;
    }
    // A linked boost is written to both rows under the guard, so the two nested calls skip this
    // branch and go straight to the engine instead of recursing. No row belongs to two links, so
    // the search can stop at the first match.
    for (int link = 0; link < kNumLinks; ++link) {
        if ((row == kLinkedRows[link][0] || row == kLinkedRows[link][1]) && mLinkOn[link] && !mLinkReentry) {
            mLinkReentry = true;
            mProperties[kLinkedRows[link][0]]->setValue(value);
            mProperties[kLinkedRows[link][1]]->setValue(value);
            mLinkReentry = false;
            break;
        }
    }
    mEngine.setParameter(row, value);
}

void CFXPunchform::linkChanged(int link, Tarsis::ParameterProperty* parameter)
{
    // A switch change that arrives under the guard is dropped and mLinkOn keeps its old state.
    // setDataChunk therefore has to clear the guard before it sets the switches.
    if (mLinkReentry) {
        return;
    }
    mLinkOn[link] = parameter->getCurrentValue() > 0.5f;
    Tarsis::ParameterProperty* first = mProperties[kLinkedRows[link][0]];
    Tarsis::ParameterProperty* second = mProperties[kLinkedRows[link][1]];
    // Switching on with boosts of 0.3 and -0.2 leaves both at 0.3; switching off changes neither
    // boost.
    if (mLinkOn[link] && first != nullptr && second != nullptr) {
        mLinkReentry = true;
        second->setValue(first->getCurrentValue());
        mLinkReentry = false;
    }
}

void CFXPunchform::soloChanged(int, Tarsis::ParameterProperty* parameter, float value)
{
    // While the constructor registers the first solo row, the second pointer is still null, and
    // there is no pair to make exclusive yet.
    if (mSoloProperties[0] == nullptr || mSoloProperties[1] == nullptr) {
        return;
    }
    // Each setValue below notifies everyone, this effect included: the nested call passes the value
    // to the engine, and host and editor see the other solo switch off.
    mSoloReentry = true;
    // The other solo goes off before this one is confirmed, so the engine is told of the 0 first
    // and the 1 second. With band 1 soloed, soloing band 2 sends band 1 = 0, then band 2 = 1.
    if (value > 0.5f) {
        for (Tarsis::ParameterProperty* solo : mSoloProperties) {
            if (solo != parameter) {
                solo->setValue(0.0f);
            }
        }
        // The parameter is set even though it has just changed: this nested notification is what
        // carries the value to the engine, snapped to exactly 1.
        parameter->setValue(1.0f);
    } else {
        // Switching a solo off leaves the other band's solo alone.
        parameter->setValue(0.0f);
    }
    mSoloReentry = false;
}

const char* CFXPunchform::CPunchformConverter::convertID(const char* storedID)
{
    return afterFirstUnderscore(CInserFXPPIDConverter::convertID(storedID));
}

void CFXPunchform::getDataChunk(char** out, long& length)
{
    startEffectChunk(mSettingStore);
    for (int link = 0; link < kNumLinks; ++link) {
        // The switch is stored as 1 or 0 with the same 0.5 threshold that linkChanged uses.
        mSettingStore.addInt32(kLinkEntries[link], mLinks[link].getCurrentValue() > 0.5f ? 1 : 0);
    }
    mSettingStore.getSettings(out, length);
}

void CFXPunchform::setDataChunk(char* data, long length)
{
    char* parameters = nullptr;
    long parametersLength = 0;
    // This check precedes every change, so an unreadable chunk leaves parameters and links as they
    // were.
    if (!readEffectChunk(mSettingStore, data, length, &parameters, parametersLength)) {
        return;
    }
    const bool isPresetLoad = isPresetLoading();
    if (!isPresetLoad) {
        mPropertyManager.beginSetProgram();
    }
    // Linked boosts wait until the stored values are in: a link still on from before would copy
    // one band's stored boost over the other's.
    mLinkReentry = true;
    // A preset keeps the shell's gains, limiter and bypass ("_" IDs).
    for (int i = 0; i < mPropertyManager.getPropertyCount(); ++i) {
        // Defaults go in first and the stored values over them, so a parameter missing from the
        // chunk cannot keep its value from the previous project.
        Tarsis::ParameterProperty* parameter = mPropertyManager.getProperty(i);
        if (!isPresetLoad || parameter->getID()[0] != '_') {
            parameter->setValueToDefault();
        }
    }
    if (parameters != nullptr) {
        CPunchformConverter converter(mFirstSlot, mSecondSlot, isPresetLoad);
        mPropertyManager.setChunkWithConverter(parameters, static_cast<unsigned long>(parametersLength),
                                               &converter);
    }
    mPropertyManager.endSetProgram();
    // From here the links act again. The switches are set below, after the boosts, so a link that
    // comes on copies the stored band 1 boost and not a default.
    mLinkReentry = false;

    // An entry too short to hold its number counts as missing. Switching a link on copies band 1's
    // boost to band 2.
    for (int link = 0; link < kNumLinks; ++link) {
        // The raw entry is fetched only to learn whether it exists and has the four bytes of an
        // int32; the number itself is read afterwards.
        void* stored = nullptr;
        long storedLength = 0;
        mSettingStore.getData(kLinkEntries[link], &stored, storedLength);
        if (stored != nullptr && storedLength >= 4) {
            mLinks[link].setValue(mSettingStore.getInt32(kLinkEntries[link]) > 0 ? 1.0f : 0.0f);
        }
    }
    if (Meruv::CFXPunchformEditor* editor = mEditor.load(std::memory_order_acquire)) {
        editor->postDirty();
    }
}

}   // namespace Punchform
