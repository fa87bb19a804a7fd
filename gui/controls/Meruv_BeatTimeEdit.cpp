// The beat-time box: the note-length menu at the host tempo.
#include "Meruv_BeatTimeEdit.h"

#include <cmath>
#include <string>

#include "BeatMath.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "CViewHold.h"
#include "ParameterProperty.h"

namespace Meruv {
namespace {

constexpr int kLongestNoteType = 1;     // 4/1
constexpr int kShortestNoteType = 11;   // 1/256

bool isUsableTempo(float tempo)
{
    return std::isfinite(tempo) && tempo > 0.0f;
}

}   // namespace

Meruv_BeatTimeEdit::Meruv_BeatTimeEdit(const CRect& size, CControlListener* listener, long tag,
                                       const char* text, Tarsis::ParameterProperty* parameter)
    : Meruv_TextEdit(size, tag, text, nullptr, 0, parameter),
      mMenu(new COptionMenu(size, nullptr, 0, nullptr, nullptr, 0))
{
    setListener(listener);
}

Meruv_BeatTimeEdit::~Meruv_BeatTimeEdit()
{
    if (mFrame != nullptr && mFrame->getFocusView() == mMenu)
        mFrame->setFocusView(nullptr);
    mMenu->forget();
}

float Meruv_BeatTimeEdit::lengthOfTag(long tag, float tempo)
{
    if (!isUsableTempo(tempo))
        return 1.0f;
    if (tag >= kLongestNoteType && tag < kDottedTag)
        return DSP::Math::getBeatTime_ms(tempo, int(tag));
    if (tag >= kDottedTag && tag < kTripletTag)
        return DSP::Math::getBeatTime_ms(tempo, int(tag - kDottedTag)) * 1.5f;
    if (tag >= kTripletTag && tag < 300)
        return DSP::Math::getBeatTime_ms(tempo, int(tag - kTripletTag)) * 2.0f / 3.0f;
    return 1.0f;
}

void Meruv_BeatTimeEdit::buildMenu(float tempo, float minimum, float maximum)
{
    mMenu->removeAllEntry();
    mItemTags.clear();
    struct Group
    {
        long tagOffset;
        const char* suffix;
    };
    const Group groups[] = {{0, ""}, {kDottedTag, "D"}, {kTripletTag, "T"}};
    for (const Group& group : groups) {
        // Without a tempo there is no length to offer: a zero tempo would give zero lengths.
        for (int type = kShortestNoteType; isUsableTempo(tempo) && type >= kLongestNoteType; --type) {
            const long tag = type + group.tagOffset;
            const float length = lengthOfTag(tag, tempo);
            if (!(minimum <= length && length <= maximum))
                continue;
            const std::string label = std::string(DSP::Math::getBeatTimeString(type)) + group.suffix;
            mMenu->addEntry(label.c_str());
            mItemTags.push_back(tag);
        }
        if (group.tagOffset != kTripletTag) {
            mMenu->addSeparator();
            mItemTags.push_back(-1);
        }
    }
}

int64_t Meruv_BeatTimeEdit::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (buttons != kRButton)
        return Meruv_TextEdit::onMouseDown(where, buttons);
    Tarsis::ParameterProperty* parameter = mAttachedProperty;
    if (mFrame == nullptr || parameter == nullptr)
        return kMouseDownNoTarget;

    // The parameter's listeners may release the box while it is set.
    CObjectHold hold(this);
    mMenu->setFrame(mFrame);
    const float tempo = mFrame->getEffectTempo();
    buildMenu(tempo, parameter->getMin(), parameter->getMax());
    const bool chosen = mMenu->popUp();
    // The menu makes itself the focus view while it reports the choice; it is not in the tree.
    if (mFrame != nullptr && mFrame->getFocusView() == mMenu)
        mFrame->setFocusView(nullptr);
    long index = -1;
    if (!chosen || mMenu->getLastItemMenu(index) != mMenu || index < 0 || size_t(index) >= mItemTags.size())
        return kMouseDownNoTarget;
    parameter->setValue(lengthOfTag(mItemTags[size_t(index)], tempo));
    return kMouseDownTakenNoCapture;
}

}   // namespace Meruv
