// Spreadmix effect: band solo and mute. The flags live here; the engine only hears which bands are
// silent. Main thread.
#include "CFXSpreadmix.h"
#include "CFXSpreadmixEditor.h"

namespace Spreadmix {

namespace {

// Turns mute and solo actions into one mute flag per band for the engine. mUserMute keeps the
// mutes asked for by hand, while mMute is the state in effect, which a solo overwrites. Ending the
// last solo copies mUserMute back into mMute.
constexpr int kBands = libFX::CSpreadmix::kMaxBands;

}   // namespace

void CFXSpreadmix::handleSoloMutes(int muteBand, bool muteOn, int soloBand, bool soloOn)
{
    // Counted before either action changes a flag, so a band about to be unsoloed is still
    // included.
    int soloed = 0;
    for (bool solo : mSolo) {
        soloed += solo ? 1 : 0;
    }
    auto muteTheUnsoloed = [this] {
        for (int b = 0; b < kBands; ++b) {
            mMute[b] = !mSolo[b];
        }
    };

    if (muteBand >= 0 && muteBand < kBands) {
        mMute[muteBand] = muteOn;
        mUserMute[muteBand] = muteOn;
        if (muteOn) {
            mSolo[muteBand] = false;
        } else if (soloed > 0) {
            // Unmuting during a solo adds the band to the soloed ones.
            mSolo[muteBand] = true;
            muteTheUnsoloed();
        }
    }
    if (soloBand >= 0 && soloBand < kBands) {
        if (soloOn) {
            mSolo[soloBand] = true;
            mMute[soloBand] = false;
            muteTheUnsoloed();
        } else {
            mSolo[soloBand] = false;
            // With bands 0 and 1 soloed, releasing band 1 finds a count of 2 and mutes it;
            // releasing band 0 next finds 1 and restores the user mutes.
            if (soloed >= 2) {
                mMute[soloBand] = true;   // another solo remains
            } else {
                for (int b = 0; b < kBands; ++b) {
                    mMute[b] = mUserMute[b];
                }
            }
        }
    }
    sendMuteStateToEngine();
}

void CFXSpreadmix::unMuteAll()
{
    for (int b = 0; b < kBands; ++b) {
        mSolo[b] = false;
        mMute[b] = false;
        mUserMute[b] = false;
    }
    mEngine.setBandMuteState(false, false, false, false);
    // Null until getEditor has first been called.
    if (mEditor) {
        static_cast<Meruv::CFXSpreadmixEditor*>(mEditor)->updateSoloMute();
    }
}

void CFXSpreadmix::getSoloMuteState(bool* mute, bool* solo) const
{
    // Either pointer may be null to skip that half; otherwise it needs room for kBands flags.
    for (int b = 0; b < kBands; ++b) {
        if (mute != nullptr) {
            mute[b] = mMute[b];
        }
        if (solo != nullptr) {
            solo[b] = mSolo[b];
        }
    }
}

void CFXSpreadmix::sendMuteStateToEngine()
{
    bool silent[kBands];
    for (int b = 0; b < kBands; ++b) {
        // Solo wins over a mute flag on the same band.
        silent[b] = mMute[b] && !mSolo[b];
    }
    mEngine.setBandMuteState(silent[0], silent[1], silent[2], silent[3]);
}

}   // namespace Spreadmix
