// The data browser's in-place editing: opening the platform text field over a cell and ending it.
#include <cstring>
#include <string>

#include "CDataBrowser.h"
#include "CFrame.h"
#include "CScrollContainer.h"
#include "CViewHold.h"
#include "IDataBrowser.h"
#include "IOSTextEdit.h"
#include "Meruv_TextEdit.h"

namespace Meruv {

// Runs one edit at a time. The cell's rectangle, text and look go into the value box mTextEdit,
// and the frame creates the platform field from that box with the browser as its callback. The
// cell's row and column are stored as attributes of the box, which is where textEditLooseFocus
// finds them when it reports a changed text to the source.
void CDataBrowser::beginTextEdit(long row, long column, const char* text)
{
    if (mTextEdit == nullptr)
        return;
    // The cell in frame coordinates: through the content area's place in the browser (below the
    // header, right of a scrollbar on the left) and the browser's place in the frame.
    CRect place = getCellBounds(row, column);
    CPoint origin(0, 0);
    localToFrame(origin);
    place.offset(origin);
    if (mContainer != nullptr)
        place.offset(mContainer->getViewSize().left, mContainer->getViewSize().top);
    mTextEdit->setViewSize(place, false);
    mTextEdit->setMouseableArea(place);

    // The source sets up the box first, so the attributes and text written below replace whatever
    // it put there.
    if (mDataSource != nullptr)
        mDataSource->dbCellSetupTextEdit(row, column, mTextEdit, this);
    // Copied to 64 bits because long differs in size between platforms; textEditLooseFocus reads
    // the attributes back at this same size.
    const int64_t rowValue = row;
    const int64_t columnValue = column;
    mTextEdit->setAttribute(kRowAttribute, sizeof(rowValue), &rowValue);
    mTextEdit->setAttribute(kColumnAttribute, sizeof(columnValue), &columnValue);
    mTextEdit->setText(text);
    mTextEdit->prepareText();

    // A field still open is dropped without a commit. The pointer must be null before setFocusView
    // runs, since looseFocus tests it and would otherwise use a deleted field.
    delete mPlatformTextEdit;
    mPlatformTextEdit = nullptr;
    if (mFrame != nullptr)
        mFrame->setFocusView(this);
    mEditing = true;
    if (mFrame != nullptr)
        mPlatformTextEdit = mFrame->createOSTextEdit(this, mTextEdit);
}

void CDataBrowser::textEditLooseFocus(bool commit)
{
    // Cleared even without a field, because beginTextEdit sets the flag also when there is no
    // frame to create one.
    mEditing = false;
    if (mPlatformTextEdit == nullptr)
        return;
    // The source may change the tree (this browser too) when it hears of the text.
    CObjectHold hold(this);
    IOSTextEdit* field = mPlatformTextEdit;
    // Cleared before the source is called: a nested looseFocus then finds nothing to close, and a
    // field opened from the callback is not the one deleted at the end.
    mPlatformTextEdit = nullptr;
    if (commit && mTextEdit != nullptr) {
        const char* typed = field->getText();
        const std::string text = typed != nullptr ? typed : "";
        // The box still holds the text editing began with, so committing an unchanged text tells
        // the source nothing.
        if (text != mTextEdit->getText() && mDataSource != nullptr) {
            int64_t row = -1;
            int64_t column = -1;
            int64_t size = 0;
            if (!mTextEdit->getAttribute(kRowAttribute, sizeof(row), &row, size))
                row = -1;
            if (!mTextEdit->getAttribute(kColumnAttribute, sizeof(column), &column, size))
                column = -1;
            mDataSource->dbCellTextChanged(long(row), long(column), text.c_str(), this);
        }
    }
    delete field;
}

void CDataBrowser::looseFocus()
{
    if (mPlatformTextEdit != nullptr)
        textEditLooseFocus(false);
}

// This and the forwarding answers below need the value box to exist; beginTextEdit opens no field
// without it.
CColor CDataBrowser::textEditGetBackColor() const
{
    return mTextEdit->textEditGetBackColor();
}

CColor CDataBrowser::textEditGetFontColor() const
{
    return mTextEdit->textEditGetFontColor();
}

float CDataBrowser::textEditGetEditFontSize() const
{
    return mTextEdit->textEditGetEditFontSize();
}

CHoriTxtAlign CDataBrowser::textEditGetHoriTxtAlign() const
{
    return mTextEdit->textEditGetHoriTxtAlign();
}

const char* CDataBrowser::textEditGetText() const
{
    return mTextEdit->textEditGetText();
}

CRect CDataBrowser::textEditGetSize() const
{
    return mTextEdit->textEditGetSize();
}

CRect CDataBrowser::textEditGetVisibleSize() const
{
    return mTextEdit->textEditGetVisibleSize();
}

CPoint CDataBrowser::textEditGetTextInset() const
{
    return mTextEdit->textEditGetTextInset();
}

bool CDataBrowser::textEditOnKeyDown(const MeruvKeyCode& keyCode)
{
    return mTextEdit->textEditOnKeyDown(keyCode);
}

void CDataBrowser::convertPluginToWorld(CRect& rect)
{
    if (mFrame != nullptr)
        mFrame->convertPluginToWorld(rect);
}

}   // namespace Meruv
