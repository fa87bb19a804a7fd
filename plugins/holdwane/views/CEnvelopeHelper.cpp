// The envelope clipboard and the envelope menu.
#include "CEnvelopeHelper.h"

#include "CFrame.h"
#include "CMenuItem.h"
#include "COptionMenu.h"

#include <cstdio>
#include <cstring>

namespace Holdwane {

// Holds the one envelope clipboard and turns a right-click into a single call on an editor. An
// editor's copy action fills the clipboard's data and then calls setSource, which records where
// the data came from and which kind it is. popUpEnvelopeMenu compares that kind with the one the
// caller can paste, shows the menu and gives back an action tag; runEnvelopeMenu passes the tag on
// to the matching IMenuActions method.
CEnvelopeHelper::envelope_clipboard_t CEnvelopeHelper::m_clipboard;

namespace {

const char* const kEnvelopeNames[] = {"Time", "Pitch", "Misc1", "Misc2", "Misc3", "Misc4"};

}   // namespace

const char* CEnvelopeHelper::envelopeName(int index)
{
    return index >= 0 && index < int(std::size(kEnvelopeNames)) ? kEnvelopeNames[index] : "";
}

void CEnvelopeHelper::setSource(int envelopeIndex, ClipboardKind kind)
{
    // snprintf cuts a name that is too long and still ends it with a zero, so sourceName is always
    // a complete string.
    std::snprintf(m_clipboard.sourceName, sizeof(m_clipboard.sourceName), "%s", envelopeName(envelopeIndex));
    m_clipboard.kind = kind;
}

CEnvelopeHelper::MenuAction CEnvelopeHelper::popUpEnvelopeMenu(Meruv::CFrame* frame, ClipboardKind pasteKind)
{
    if (frame == nullptr)
        return kMenuNone;
    Meruv::CRect at;
    at.moveTo(frame->getLastMousePosition());
    Meruv::COptionMenu* menu = new Meruv::COptionMenu(at, nullptr, 0, nullptr, nullptr, 0);
    menu->setFrame(frame);

    // An empty clipboard has kind 0, which equals neither points nor steps, so Paste starts out
    // disabled.
    const bool canPaste = m_clipboard.kind == pasteKind;
    // The longest title is "Paste (" with 31 name characters and ")", 40 bytes with the final
    // zero, so 64 are enough.
    char pasteTitle[64] = "Paste";
    if (canPaste)
        std::snprintf(pasteTitle, sizeof(pasteTitle), "Paste (%s)", m_clipboard.sourceName);
    // Each item is kept beside its action, so the choice is found by pointer and not by position;
    // separators can move without changing the mapping. The braced list is evaluated from left to
    // right, which makes its order the menu's order.
    const struct
    {
        Meruv::CMenuItem* item;
        MenuAction action;
    } entries[] = {
        {menu->addEntry("Copy"), kMenuCopy},
        {menu->addEntry(pasteTitle, -1, canPaste ? 0L : long(Meruv::CMenuItem::kDisabled)), kMenuPaste},
        {menu->addSeparator(), kMenuNone},
        {menu->addEntry("Flip"), kMenuFlip},
        {menu->addEntry("Reverse"), kMenuReverse},
        {menu->addSeparator(), kMenuNone},
        {menu->addEntry("Reset"), kMenuReset},
    };

    MenuAction chosen = kMenuNone;
    if (menu->popUp()) {
        const Meruv::CMenuItem* current = menu->getCurrent();
        for (const auto& entry : entries)
            if (entry.item != nullptr && entry.item == current)
                chosen = entry.action;
    }
    // A disabled Paste never acts, whatever the platform menu answered.
    if (chosen == kMenuPaste && !canPaste)
        chosen = kMenuNone;
    frame->setFocusView(nullptr);
    // The item pointers in entries are compared before this release; they must not be used after
    // it.
    menu->forget();
    return chosen;
}

void CEnvelopeHelper::runEnvelopeMenu(Meruv::CFrame* frame, ClipboardKind pasteKind, IMenuActions& editor)
{
    // By now the menu has been released, so the editor's action runs without it. A cancelled menu
    // gives kMenuNone and falls to the default.
    switch (popUpEnvelopeMenu(frame, pasteKind)) {
    case kMenuCopy:
        editor.copyEnvelope();
        break;
    case kMenuPaste:
        editor.pasteEnvelope();
        break;
    case kMenuFlip:
        editor.flipEnvelope();
        break;
    case kMenuReverse:
        editor.reverseEnvelope();
        break;
    case kMenuReset:
        editor.resetEnvelope();
        break;
    default:
        break;
    }
}

}   // namespace Holdwane
