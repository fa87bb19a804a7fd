// The demonstration editor: its views, and a text edit that edits in the platform's text field.
#include "X11DemoEditor.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "CDataBrowser.h"
#include "CDataBrowserMetrics.h"
#include "CFontDesc.h"
#include "CFrame.h"
#include "CKnob.h"
#include "COptionMenu.h"
#include "CTextEdit.h"
#include "CTextLabel.h"
#include "CView.h"
#include "CX11Frame.h"
#include "IDataBrowser.h"
#include "IOSTextEdit.h"
#include "ITextEditCallback.h"

namespace Meruv::X11 {
namespace {

// Builds a small editor from toolkit views and reports control changes and list events in one
// status line. Control changes arrive in valueChanged, list events through the preset source's
// onStatus callback, and both end in showStatus. The owner keeps it running by calling tick, which
// handles platform events and then lets the frame idle. The text edit acts as its own field's
// callback: taking the focus opens the field, and textEditLooseFocus ends the edit with or without
// taking the text.
constexpr CColor kPanel = {46, 52, 64, 255};
constexpr CColor kField = {236, 239, 244, 255};
constexpr CColor kInk = {30, 30, 36, 255};
constexpr CColor kLight = {216, 222, 233, 255};

// A text edit that opens the platform's text field when it takes the focus, and takes its text
// on Return.
class CFieldTextEdit : public CTextEdit, public ITextEditCallback
{
public:
    CFieldTextEdit(const CRect& size, CControlListener* listener) : CTextEdit(size, listener, 3) {}
    // An open field has this object as its callback, so it must go first. The text typed so far is
    // dropped and the listener hears nothing.
    ~CFieldTextEdit() override { closeField(); }

    // Opens one field at a time: a second call while one is open changes nothing, and without a
    // frame there is no one to create it.
    void takeFocus() override
    {
        if (mField == nullptr && getFrame() != nullptr)
            mField = getFrame()->createOSTextEdit(this, this);
    }
    // Losing the focus discards what was typed; only a call with commit set to true takes it over.
    void looseFocus() override
    {
        if (mField != nullptr)
            textEditLooseFocus(false);
    }

    CColor textEditGetBackColor() const override { return getBackColor(); }
    CColor textEditGetFontColor() const override { return getFontColor(); }
    float textEditGetEditFontSize() const override { return 12.0f; }
    CHoriTxtAlign textEditGetHoriTxtAlign() const override { return getHoriAlign(); }
    const char* textEditGetText() const override { return getText(); }
    // Moves just the top left corner into frame coordinates and adds the width and height to it,
    // so the size stays that of the view.
    CRect textEditGetSize() const override
    {
        CRect rect = getViewSize();
        CPoint topLeft(rect.left, rect.top);
        localToFrame(topLeft);
        return CRect(topLeft.x, topLeft.y, topLeft.x + rect.width(), topLeft.y + rect.height());
    }
    CRect textEditGetVisibleSize() const override { return textEditGetSize(); }
    CPoint textEditGetTextInset() const override { return CPoint(3, 3); }
    // The field calls this itself when Return or Escape ends the edit, and it is deleted before
    // the call returns. The field may not touch its own members after that.
    void textEditLooseFocus(bool commit) override
    {
        if (mField == nullptr)
            return;
        if (commit) {
            // Copied while the field still exists, since closeField deletes the object that
            // getText answers from.
            setText(mField->getText());
            if (getListener() != nullptr)
                getListener()->valueChanged(this);
        }
        // Closed before the focus is given up. If setFocusView calls looseFocus on this view,
        // mField is already null and the edit is not ended twice.
        closeField();
        endEdit();
        if (getFrame() != nullptr && getFrame()->getFocusView() == this)
            getFrame()->setFocusView(nullptr);
    }
    bool textEditOnKeyDown(const MeruvKeyCode&) override { return false; }
    void convertPluginToWorld(CRect& rect) override
    {
        if (getFrame() != nullptr)
            getFrame()->convertPluginToWorld(rect);
    }

private:
    // Clears mField before the delete, so code run by the field's destructor finds no open field.
    // Also fine with none open, as deleting null does nothing.
    void closeField()
    {
        IOSTextEdit* field = mField;
        mField = nullptr;
        delete field;
    }

    // Owned by this view; null means that no edit is in progress.
    IOSTextEdit* mField = nullptr;
};

// The knob's body; the knob draws only its handle.
class CKnobFace : public CView
{
public:
    explicit CKnobFace(const CRect& size) : CView(size) {}
    void draw(CDrawContext* context) override
    {
        context->setFillColor(CColor{67, 76, 94, 255});
        context->setFrameColor(CColor{129, 161, 193, 255});
        context->setLineWidth(2.0);
        // The inset of 2 on each side leaves room for the stroked outline inside the view.
        CRect body = mSize;
        body.left += 2;
        body.top += 2;
        body.right -= 2;
        body.bottom -= 2;
        context->drawEllipse(body, kDrawFilledAndStroked);
        setDirty(false);
    }
};

// The frame gets the background's colour, so the label shows no border.
CTextLabel* newLabel(const CRect& size, const char* text, CColor back, CColor ink)
{
    CTextLabel* label = new CTextLabel(size, text);
    label->setBackColor(back);
    label->setFrameColor(back);
    label->setFontColor(ink);
    label->setFont(kNormalFont, 12);
    return label;
}

}   // namespace

// The presets the data browser lists: a name (edited in place by a double click) and a kind.
class CPresetSource : public IDataBrowser
{
public:
    CPresetSource()
    {
        const char* kinds[] = {"Room", "Hall", "Plate"};
        for (int row = 0; row < CX11DemoEditor::kRows; ++row) {
            // Names count from 1 and kinds repeat every three rows: row 4 becomes "Preset 05" with
            // kinds[4 % 3], which is "Hall".
            char name[32];
            std::snprintf(name, sizeof(name), "Preset %02d", row + 1);
            mNames.push_back(name);
            mKinds.push_back(kinds[row % 3]);
        }
    }

    long dbGetNumRows(CDataBrowser*) override { return long(mNames.size()); }
    long dbGetNumColumns(CDataBrowser*) override { return 2; }
    double dbGetCurrentColumnWidth(long column, CDataBrowser*) override { return column == 0 ? 86.0 : 52.0; }
    double dbGetRowHeight(CDataBrowser*) override { return CX11DemoEditor::kRowHeight; }
    void dbDrawHeader(CDrawContext* context, const CRect& size, long column, long, CDataBrowser*) override
    {
        context->setFillColor(CColor{76, 86, 106, 255});
        context->drawRect(size, kDrawFilled);
        context->setFont(kNormalFont, 11, 1);
        context->setFontColor(kLight);
        context->drawString(column == 0 ? "Name" : "Kind", size, true, kCenterText);
    }
    void dbDrawCell(CDrawContext* context, const CRect& size, long row, long column, long flags,
                    CDataBrowser*) override
    {
        const bool selected = (flags & kRowSelected) != 0;
        // Selection wins over the stripes; unselected rows alternate, with even ones in the
        // lighter colour.
        context->setFillColor(selected       ? CColor{94, 129, 172, 255}
                              : row % 2 == 0 ? kField
                                             : CColor{222, 226, 234, 255});
        context->drawRect(size, kDrawFilled);
        context->setFont(kNormalFont, 12, 0);
        context->setFontColor(selected ? kWhiteCColor : kInk);
        CRect text = size;
        text.left += 4;
        const std::string& value = column == 0 ? mNames[size_t(row)] : mKinds[size_t(row)];
        context->drawString(value.c_str(), text, true, kLeftText);
    }
    int64_t dbOnMouseDown(const CPoint&, const long& buttons, long row, long column,
                          CDataBrowser* browser) override
    {
        // Only names can be edited. The row check comes before the index, as a negative row would
        // turn into a huge size_t. The edited text comes back through dbCellTextChanged.
        if ((buttons & kDoubleClick) != 0 && column == 0 && row >= 0)
            browser->beginTextEdit(row, column, mNames[size_t(row)].c_str());
        return 3;
    }
    void dbSelectionChanged(CDataBrowser* browser) override
    {
        const long row = browser->getSelectedRow();
        if (row >= 0 && onStatus)
            onStatus("Row: " + mNames[size_t(row)]);
    }
    void dbCellTextChanged(long row, long column, const char* text, CDataBrowser*) override
    {
        // Checked before the assignment because a std::string must not be assigned from a null
        // pointer, and the row indexes mNames directly.
        if (column != 0 || row < 0 || size_t(row) >= mNames.size() || text == nullptr)
            return;
        mNames[size_t(row)] = text;
        if (onStatus)
            onStatus("Renamed: " + mNames[size_t(row)]);
    }

    // Runs in parallel with mKinds: one row has the same index in both. Renaming replaces an entry
    // in place, so the lengths stay equal.
    std::vector<std::string> mNames;
    std::vector<std::string> mKinds;
    // Empty until the editor sets it. Calling an empty std::function throws, so both callers test
    // it first.
    std::function<void(const std::string&)> onStatus;
};

CX11DemoEditor::CX11DemoEditor(unsigned long parent)
{
    mFrame = new CFrame(CRect(0, 0, kWidth, kHeight), reinterpret_cast<void*>(parent), nullptr);
    // Null when the platform made no window; the editor still builds its views, and tick checks
    // for it.
    mPlatform = dynamic_cast<CX11Frame*>(mFrame->getOSFrame());
    mFrame->setBackgroundColor(kPanel);

    mFrame->addView(newLabel(CRect(20, 12, 320, 32), "Toolkit on X11", kPanel, kLight));

    // Shares the knob's rectangle and is added before it, so the handle is drawn on top. The mouse
    // is switched off here to leave clicks to the knob.
    CKnobFace* face = new CKnobFace(kKnobRect);
    face->setMouseEnabled(false);
    mFrame->addView(face);
    mKnob = new CKnob(kKnobRect, this, 1, nullptr);
    mKnob->setTransparency(true);
    mKnob->setValue(0.25f);
    mKnob->setColorHandle(CColor{235, 203, 139, 255});
    mFrame->addView(mKnob);

    mMenu = new COptionMenu(kMenuRect, this, 2, nullptr, nullptr, kCheckStyle);
    for (const char* title : {"Room", "Hall", "Plate", "Chamber"})
        mMenu->addEntry(title);
    mMenu->addSeparator();
    COptionMenu* more = new COptionMenu(CRect(0, 0, 0, 0), this, 4);
    for (const char* title : {"Spring", "Cathedral"})
        more->addEntry(title);
    mMenu->addEntry(more, "More");
    // Gives up the reference that came with new; from here on the entry in mMenu keeps the
    // submenu.
    more->forget();
    mMenu->setValue(0.0f);
    mMenu->setBackColor(kField);
    mMenu->setFontColor(kInk);
    mMenu->setFont(kNormalFont, 12);
    mFrame->addView(mMenu);

    mTextEdit = new CFieldTextEdit(kTextRect, this);
    mTextEdit->setText("Preset name");
    mTextEdit->setBackColor(kField);
    mTextEdit->setFontColor(kInk);
    mTextEdit->setFont(kNormalFont, 12);
    mTextEdit->setHoriAlign(kLeftText);
    mFrame->addView(mTextEdit);

    mSource = new CPresetSource;
    mSource->onStatus = [this](const std::string& text) { showStatus(text); };
    mList = new CDataBrowser(kListRect, mFrame, mSource,
                             CScrollView::kVerticalScrollbarStyle | kDrawHeader | kDrawRowLines);
    mFrame->addView(mList);

    mStatusLabel = newLabel(CRect(20, 270, 320, 290), "", kPanel, kLight);
    mFrame->addView(mStatusLabel);
    showStatus("Ready");
    mFrame->setDirty(true);
}

CX11DemoEditor::~CX11DemoEditor()
{
    // Views hold their frame: they go first.
    mFrame->removeAll(true);
    mFrame->forget();
    // Last, because the browser in the frame calls into the source for as long as it lives.
    delete mSource;
}

const std::string& CX11DemoEditor::getRowName(int row) const
{
    // at throws for a row outside the list, and for a negative one too, as the cast makes it huge.
    return mSource->mNames.at(size_t(row));
}

void CX11DemoEditor::tick()
{
    // Input comes first, so whatever it marks dirty can be drawn by idle in the same tick.
    if (mPlatform != nullptr)
        mPlatform->processEvents();
    mFrame->idle();
}

void CX11DemoEditor::showStatus(const std::string& text)
{
    mStatus = text;
    // The controls and the source are connected before the label is made, so a status may come
    // early; mStatus keeps it either way.
    if (mStatusLabel != nullptr)
        mStatusLabel->setText(text.c_str());
}

void CX11DemoEditor::valueChanged(CControl* control)
{
    ++mChanges;
    char text[320];
    if (control == mKnob) {
        std::snprintf(text, sizeof(text), "Knob: %.2f", double(mKnob->getValue()));
    } else if (control == mTextEdit) {
        std::snprintf(text, sizeof(text), "Text: %s", mTextEdit->getText());
    } else {
        // Only the two menus are left here, mMenu and its "More" submenu, which has the same
        // listener. The value is read from the one that reported and used as an entry index: 0 in
        // mMenu is "Room".
        auto* menu = static_cast<COptionMenu*>(control);
        const CMenuItem* item = menu->getEntry(long(menu->getValue()));
        std::snprintf(text, sizeof(text), "Menu: %s",
                      item != nullptr && item->getTitle() ? item->getTitle() : "");
    }
    showStatus(text);
}

}   // namespace Meruv::X11
