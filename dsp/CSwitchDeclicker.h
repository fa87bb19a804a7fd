// Fades a stereo signal out and back in around a change that would otherwise click.
#pragma once

#include <atomic>

namespace DSP {

// Some changes cannot glide: a filter's order or routing switched, its state cleared, an output
// switched to another signal. Applied at once they step the waveform and click. The engine asks
// for such a change with requestChange(); its audio thread then fades the output out over the fade
// length, applies the change where the fade-out ends (takeChangeToApply) and fades back in.
//
// Call order on the audio thread, for each piece of a block:
//     if (declicker.takeChangeToApply()) { apply the waiting change }
//     const int frames = declicker.pieceLength(wanted);   // never crosses a fade's end
//     render frames, then declicker.applyGain(left, right, frames);
// requestChange() from any thread; setFadeFrames and applyNow() where the owner serialises them
// with processing. Nothing allocates.
class CSwitchDeclicker
{
public:
    explicit CSwitchDeclicker(int fadeFrames = 128);

    void setFadeFrames(int frames);   // at least 1
    int getFadeFrames() const { return mFadeFrames; }

    // Any thread: a change is waiting. Requests made before it is applied are applied together.
    void requestChange() { mIsPending.store(true); }
    bool isChangePending() const { return mIsPending.load(); }

    // Audio thread, before each piece: true once the output has faded out for a waiting change
    // (the caller applies it now); a waiting change also starts the fade-out here.
    bool takeChangeToApply();
    // Audio thread: how many of the wanted frames the next piece may take.
    int pieceLength(int wanted) const;
    // Audio thread: scales the rendered piece by the fade and moves the fade on.
    void applyGain(float* left, float* right, int frames);

    // When the owner applies every waiting change itself (a reset): no fade, nothing waiting.
    void applyNow();

    bool isFading() const { return mPhase != kIdle; }

private:
    enum Phase : int
    {
        kIdle,
        kFadingOut,
        kFadingIn,
    };

    std::atomic<bool> mIsPending{false};
    int mFadeFrames;
    int mPhase = kIdle;
    int mPosition = 0;   // frames of the current fade done
};

}   // namespace DSP
