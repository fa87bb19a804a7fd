// The value box of a time parameter in milliseconds, with a menu of note lengths at the tempo.
#pragma once

#include <span>
#include <vector>

#include "Meruv_TextEdit.h"

namespace Meruv {

class COptionMenu;
class CControlListener;

// A right click (the right button alone) opens a menu of straight, dotted and triplet note lengths
// from 1/256 to 4/1 at the host's current tempo, limited to the parameter's range; the chosen
// length becomes the parameter's plain value. The menu is rebuilt on every right click so that it
// follows the tempo and the range. Without a usable tempo (none, zero, negative or not a number)
// the menu offers no lengths. Every other press is the value box's. Main thread.
//
// A box with another menu overrides buildMenu (built with addLengths and addSeparator), the range
// it is limited to (getRangeParameter) and what a chosen entry sets (applyChoice).
class Meruv_BeatTimeEdit : public Meruv_TextEdit
{
public:
    // Item tags: the note type (1 .. 11) for a straight length, plus these for the others.
    static constexpr long kDottedTag = 100;
    static constexpr long kTripletTag = 200;

    Meruv_BeatTimeEdit(const CRect& size, CControlListener* listener, long tag, const char* text,
                       Tarsis::ParameterProperty* parameter);
    ~Meruv_BeatTimeEdit() override;
    Meruv_BeatTimeEdit(const Meruv_BeatTimeEdit&) = delete;
    Meruv_BeatTimeEdit& operator=(const Meruv_BeatTimeEdit&) = delete;

    int64_t onMouseDown(const CPoint& where, int64_t buttons) override;

    // The length in milliseconds an item tag stands for at the tempo; 1 for an unknown tag.
    static float lengthOfTag(long tag, float tempo);
    COptionMenu* getMenu() const { return mMenu; }
    // The tag of each menu position of the last menu built (separators hold -1).
    const std::vector<long>& getItemTags() const { return mItemTags; }

protected:
    // Fills the emptied menu for the tempo and the range.
    virtual void buildMenu(float tempo, float minimum, float maximum);
    // Adds each note type in order (tag offset by tagOffset, title followed by suffix) whose length at
    // the tempo lies within minimum..maximum; none without a usable tempo.
    void addLengths(std::span<const long> types, long tagOffset, const char* suffix, float tempo,
                    float minimum, float maximum);
    void addSeparator();
    // The parameter whose range the menu offers: the attached one.
    virtual Tarsis::ParameterProperty* getRangeParameter() const { return mAttachedProperty; }
    // Sets the attached parameter for the chosen entry's tag: the length at the tempo.
    virtual void applyChoice(Tarsis::ParameterProperty* parameter, long tag, float tempo);

private:
    COptionMenu* mMenu;
    std::vector<long> mItemTags;
};

}   // namespace Meruv
