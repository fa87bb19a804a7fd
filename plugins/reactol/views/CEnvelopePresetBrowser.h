// The fingerprint browser: the fingerprint files of the user's fingerprint folder in a scrolling
// list, previewed when a row is selected and loaded as the target on a double-click.
#pragma once

#include "CBaseObject.h"
#include "CColor.h"
#include "CDataBrowser.h"
#include "CFileWalker.h"
#include "IDataBrowser.h"
#include "IScrollViewScrollbarDrawer.h"

#include <string>
#include <vector>

namespace Meruv {
class CFontDesc;
}

namespace Reactol {

class CFXReactolEditor;

// The list's font: the bundle's Roboto faces at 12 points, made on first use (main thread) and
// kept until the bundle unloads.
Meruv::CFontDesc* gBrowserFont();
// The scrollbar thumb.
inline constexpr Meruv::CColor kScrollBarColor = {72, 75, 96, 255};

class CEnvelopePresetBrowser;

// The rows of the browser: the fingerprint names of the folder (without folder and extension),
// "Default" always first, at least six rows of 21 pixels. Selecting a row previews its file over
// the target view; a plain left double-click loads it as the target. Paths are the browser's folder,
// the name and ".fingerprint", built literally (a name is never a format or a pattern).
//
// Reference counted: the browser's table view holds the only reference. Main thread.
class CPresetDB : public Meruv::IDataBrowser, public Meruv::CBaseObject
{
public:
    static constexpr long kMinimumRows = 6;
    static constexpr double kRowHeight = 21.0;
    static constexpr double kRightMargin = 14.0;   // under the browser's scrollbar
    static constexpr Meruv::CColor kSelectedRowColor = {48, 52, 79, 255};

    // Lists the folder at once.
    CPresetDB(CFXReactolEditor* editor, const char* folder, const char* pattern,
              CEnvelopePresetBrowser* browser);
    ~CPresetDB() override;

    // The folder again from the effect's content folder (created on disk), listed, "Default" first;
    // the editor redraws and the browser's selection is cleared.
    void rescan();
    void setBrowser(CEnvelopePresetBrowser* browser) { mBrowser = browser; }

    long dbGetNumRows(Meruv::CDataBrowser* browser) override;
    long dbGetNumColumns(Meruv::CDataBrowser*) override { return 1; }
    double dbGetCurrentColumnWidth(long column, Meruv::CDataBrowser* browser) override;
    double dbGetRowHeight(Meruv::CDataBrowser*) override { return kRowHeight; }
    void dbDrawHeader(Meruv::CDrawContext*, const Meruv::CRect&, long, long, Meruv::CDataBrowser*) override {}
    void dbDrawCell(Meruv::CDrawContext* context, const Meruv::CRect& size, long row, long column, long flags,
                    Meruv::CDataBrowser* browser) override;
    void dbSelectionChanged(Meruv::CDataBrowser* browser) override;
    int64_t dbOnMouseDown(const Meruv::CPoint& where, const long& buttons, long row, long column,
                          Meruv::CDataBrowser* browser) override;
    int64_t dbOnMouseMoved(const Meruv::CPoint&, const long&, long, long, Meruv::CDataBrowser*) override
    {
        return 2;
    }
    int64_t dbOnMouseUp(const Meruv::CPoint&, const long&, long, long, Meruv::CDataBrowser*) override
    {
        return 1;
    }

    const std::vector<std::string>& getNames() const { return mNames; }
    const std::string& getFolder() const { return mFolder; }
    // The file of row, or "" for a row past the list.
    std::string pathOf(long row) const;

private:
    void normalise();

    CEnvelopePresetBrowser* mBrowser;
    std::string mFolder;
    qAudio::CFileWalker mWalker;
    std::vector<std::string> mNames;
    CFXReactolEditor* mEditor;
};

// The table view with its scrollbar drawn in the editor's style (a rounded thumb, no track). It
// rebuilds its list after the editor saved a fingerprint and when the content folder changes
// (kNotifyPresetFolderChanged). Main thread.
class CEnvelopePresetBrowser : public Meruv::CDataBrowser, public Meruv::IScrollViewScrollbarDrawer
{
public:
    static constexpr double kScrollbarWidth = 12.0;
    static constexpr float kWheelAcceleration = 0.2f;

    // size and scrollbar in the parent's coordinates; folder is the effect's content folder.
    CEnvelopePresetBrowser(const Meruv::CRect& size, const Meruv::CRect& scrollbar, Meruv::CFrame* frame,
                           const char* folder, const char* pattern, CFXReactolEditor* editor);
    ~CEnvelopePresetBrowser() override;

    // The folder from the effect's content folder, the list again, a redraw.
    void updateContent();
    int64_t notify(Meruv::CBaseObject* sender, const char* message) override;
    // No name is proposed for saving.
    const char* getPresetName() const { return ""; }

    void drawScrollbarBackground(Meruv::CDrawContext*, const Meruv::CRect&, Meruv::ScrollbarDirection,
                                 Meruv::CScrollViewScrollbar*) override
    {}
    void drawScrollbarScroller(Meruv::CDrawContext* context, const Meruv::CRect& thumb,
                               Meruv::ScrollbarDirection direction,
                               Meruv::CScrollViewScrollbar* scrollbar) override;
    // The thumb snapped to whole pixels as it is filled.
    static Meruv::CRect snappedThumb(const Meruv::CRect& thumb);

    const std::string& getFolder() const { return mFolder; }
    // The extension the pattern gives names (the pattern less its first character).
    std::string getExtension() const { return mPattern.size() > 1 ? mPattern.substr(1) : std::string(); }
    CPresetDB* getPresetDB() const { return mSource; }
    CFXReactolEditor* getReactolEditor() const { return mEditor; }
    const Meruv::CRect& getScrollbarRect() const { return mScrollbarRect; }

    // The fingerprint folder of the editor's effect ("" when its content folder is unknown).
    static std::string fingerprintFolder(CFXReactolEditor* editor);

private:
    std::string mFolder;
    std::string mPattern;
    Meruv::CRect mScrollbarRect;
    CPresetDB* mSource = nullptr;
    CFXReactolEditor* mEditor;
};

}   // namespace Reactol
