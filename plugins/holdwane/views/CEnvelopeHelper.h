// The envelope clipboard shared by every envelope editor and display of the loaded bundle, and the
// right-click menu they open on it.
#pragma once

#include "CNPointEnvelope.h"
#include "StepEnvelope.h"

#include <cstdint>
#include <vector>

namespace Meruv {
class CFrame;
}

namespace Holdwane {

// A four-character code as one number, the first character in the highest byte.
constexpr int32_t fourCharacterTag(const char (&code)[5])
{
    return int32_t(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                   uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3])));
}

// Main thread only: copies and pastes happen in menus.
class CEnvelopeHelper
{
public:
    // What the clipboard holds.
    enum ClipboardKind : int
    {
        kClipboardEmpty = 0,
        kClipboardPoints = 1,   // the points of a multi-point envelope
        kClipboardSteps = 2     // the values of a step envelope
    };
    static constexpr int kMaxClipboardSteps = 1000;

    struct envelope_clipboard_t
    {
        int kind = kClipboardEmpty;
        char sourceName[32] = {};   // "Time", "Pitch", "Misc1" … of the envelope copied from
        float startLevel = 1.0f;
        std::vector<DSP::CNPointEnvelope::ENV_POINT> points;
        int stepCount = 0;
        libFX::StepEnvelope::step_t steps[kMaxClipboardSteps] = {};
    };

    // The actions of the envelope menu, by their four-character tags.
    enum MenuAction : int32_t
    {
        kMenuNone = 0,
        kMenuCopy = fourCharacterTag("COPY"),
        kMenuPaste = fourCharacterTag("PSTE"),
        kMenuFlip = fourCharacterTag("FLPX"),
        kMenuReverse = fourCharacterTag("FLPY"),
        kMenuReset = fourCharacterTag("RSET")
    };

    // One clipboard per loaded bundle, empty at load.
    static envelope_clipboard_t m_clipboard;

    // The envelope names of the clipboard by envelope index (0 Time, 1 Pitch, 2..5 Misc1..Misc4);
    // an index outside them gives "".
    static const char* envelopeName(int index);
    // Stores the name (at most 31 characters) and the kind.
    static void setSource(int envelopeIndex, ClipboardKind kind);

    // What an envelope editor does for the entries of the envelope menu (main thread).
    class IMenuActions
    {
    public:
        virtual ~IMenuActions() = default;
        virtual void copyEnvelope() = 0;
        // Only called while the clipboard holds the editor's kind.
        virtual void pasteEnvelope() = 0;
        virtual void flipEnvelope() = 0;
        virtual void reverseEnvelope() = 0;
        virtual void resetEnvelope() = 0;
    };

    // Opens "Copy", "Paste (<source>)", "Flip", "Reverse", "Reset" at the frame's last mouse
    // position; Paste is offered only while the clipboard holds pasteKind (else a disabled
    // "Paste"). Clears the frame's focus view afterwards. The chosen action, or kMenuNone.
    static MenuAction popUpEnvelopeMenu(Meruv::CFrame* frame, ClipboardKind pasteKind);
    // The same, then the chosen action on the editor.
    static void runEnvelopeMenu(Meruv::CFrame* frame, ClipboardKind pasteKind, IMenuActions& editor);
};

}   // namespace Holdwane
