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

constexpr int kLongestNoteType = 1;   // 4/1
// The note types of the menu, shortest first: 1/256 .. 4/1.
constexpr long kNoteTypes[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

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

void Meruv_BeatTimeEdit::addLengths(std::span<const long> types, long tagOffset, const char* suffix,
                                    float tempo, float minimum, float maximum)
{
    // Without a tempo there is no length to offer: a zero tempo would give zero lengths.
    if (!isUsableTempo(tempo))
        return;
    for (long type : types) {
        const long tag = type + tagOffset;
        const float length = lengthOfTag(tag, tempo);
        if (!(minimum <= length && length <= maximum))
            continue;
        const std::string label = std::string(DSP::Math::getBeatTimeString(int(type))) + suffix;
        mMenu->addEntry(label.c_str());
        mItemTags.push_back(tag);
    }
}

void Meruv_BeatTimeEdit::addSeparator()
{
    mMenu->addSeparator();
    mItemTags.push_back(-1);
}

void Meruv_BeatTimeEdit::buildMenu(float tempo, float minimum, float maximum)
{
    addLengths(kNoteTypes, 0, "", tempo, minimum, maximum);
    addSeparator();
    addLengths(kNoteTypes, kDottedTag, "D", tempo, minimum, maximum);
    addSeparator();
    addLengths(kNoteTypes, kTripletTag, "T", tempo, minimum, maximum);
}

void Meruv_BeatTimeEdit::applyChoice(Tarsis::ParameterProperty* parameter, long tag, float tempo)
{
    parameter->setValue(lengthOfTag(tag, tempo));
}

int64_t Meruv_BeatTimeEdit::onMouseDown(const CPoint& where, int64_t buttons)
{
    if (buttons != kRButton)
        return Meruv_TextEdit::onMouseDown(where, buttons);
    Tarsis::ParameterProperty* parameter = mAttachedProperty;
    Tarsis::ParameterProperty* range = getRangeParameter();
    if (mFrame == nullptr || parameter == nullptr || range == nullptr)
        return kMouseDownNoTarget;

    // The parameter's listeners may release the box while it is set.
    CObjectHold hold(this);
    mMenu->setFrame(mFrame);
    const float tempo = mFrame->getEffectTempo();
    mMenu->removeAllEntry();
    mItemTags.clear();
    buildMenu(tempo, range->getMin(), range->getMax());
    const bool chosen = mMenu->popUp();
    // The menu makes itself the focus view while it reports the choice; it is not in the tree.
    if (mFrame != nullptr && mFrame->getFocusView() == mMenu)
        mFrame->setFocusView(nullptr);
    long index = -1;
    if (!chosen || mMenu->getLastItemMenu(index) != mMenu || index < 0 || size_t(index) >= mItemTags.size() ||
        mItemTags[size_t(index)] < 0)
        return kMouseDownNoTarget;
    // The entry's own tag decides, never its position: the list is filtered by the range.
    applyChoice(parameter, mItemTags[size_t(index)], tempo);
    return kMouseDownTakenNoCapture;
}

}   // namespace Meruv
