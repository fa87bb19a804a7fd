// The fingerprint browser and its list of fingerprint files.
#include "CEnvelopePresetBrowser.h"

#include "BundleArchive.h"
#include "CDrawContext.h"
#include "CFXReactol.h"
#include "CFXReactolEditor.h"
#include "CFontDesc.h"
#include "CScrollViewScrollbar.h"
#include "ContentLocation.h"
#include "DisplayColors.h"
#include "FilePaths.h"
#include "IPresetBrowserInterface.h"
#include "MouseEvents.h"

#include <cmath>
#include <memory>

using namespace Meruv;

namespace Reactol {

namespace {

// The browser is a table view whose rows come from CPresetDB, which lists the files of the
// fingerprint folder. updateContent works out the folder and has the source rescan it; names are
// then sorted so that Default leads, and the layout is recalculated. Selecting a row loads its
// file as the editor's overlay, while a double click loads it as the fingerprint. Both build the
// path from the browser's folder and extension, so the browser must be attached to the source
// before rows can be used.
constexpr const char* kDefaultName = "Default";
constexpr long kPlainDoubleClick = kLButton | kDoubleClick;

std::string withSlashes(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

}   // namespace

CFontDesc* gBrowserFont()
{
    // Built on first use rather than at load: the archive and the font store are ready by then.
    struct Holder
    {
        CFontDesc* font = new CFontDesc(kResource, kResource_size, "Roboto-Regular.ttf", "Roboto-Bold.ttf",
                                        12.0, wuRzAGG::LcdFontCache);
        // Gives up the holder's reference when the program's static objects are destroyed.
        ~Holder() { font->forget(); }
    };
    static Holder holder;
    return holder.font;
}

// List

CPresetDB::CPresetDB(CFXReactolEditor* editor, const char* folder, const char* pattern,
                     CEnvelopePresetBrowser* browser)
    : mBrowser(browser), mFolder(folder ? folder : ""),
      mWalker(folder ? folder : "", pattern ? pattern : "", qAudio::CFileWalker::kNamesWithoutExtension),
      mEditor(editor)
{
    rescan();
}

CPresetDB::~CPresetDB() = default;

void CPresetDB::rescan()
{
    if (mEditor != nullptr && mEditor->getReactol() != nullptr) {
        // With an effect, its content folder replaces the one given to the constructor. It is
        // created before the scan, so a first run finds an existing, empty folder.
        mFolder = CEnvelopePresetBrowser::fingerprintFolder(mEditor);
        Core::File::mkDirRecursive(mFolder.c_str());
        mWalker.setBaseDir(mFolder.c_str());
    }
    mWalker.update();
    mNames.clear();
    const qAudio::StringList* files = mWalker.getFiles();
    for (int i = 0; i < files->count(); ++i)
        mNames.emplace_back((*files)[i].c_str());
    // Runs before the layout is recalculated, because it can add a row.
    normalise();
    if (mEditor != nullptr)
        mEditor->setDirty(true);
    // Still null during the scan in the constructor when the browser creates this source;
    // setBrowser follows later.
    if (mBrowser != nullptr)
        mBrowser->recalculateLayout(false);
}

void CPresetDB::normalise()
{
    // An empty folder still shows one Default row, whether or not such a file exists. Otherwise
    // Default moves to the front and the rest keep their order: A, Default, B becomes Default, A,
    // B. Running it again changes nothing, so dbDrawCell can call it for each cell.
    if (mNames.empty()) {
        mNames.emplace_back(kDefaultName);
        return;
    }
    if (mNames.front() == kDefaultName)
        return;
    for (auto it = mNames.begin(); it != mNames.end(); ++it) {
        if (*it == kDefaultName) {
            mNames.erase(it);
            // The erase invalidates the iterator, so the loop must end here.
            break;
        }
    }
    mNames.insert(mNames.begin(), kDefaultName);
}

std::string CPresetDB::pathOf(long row) const
{
    // Filler rows below the names, a row of -1 and a source without a browser give an empty path,
    // which the callers take as nothing to load.
    if (row < 0 || row >= long(mNames.size()) || mBrowser == nullptr)
        return std::string();
    return mBrowser->getFolder() + mNames[size_t(row)] + mBrowser->getExtension();
}

long CPresetDB::dbGetNumRows(CDataBrowser*)
{
    // A short list is padded with blank rows up to the minimum, so row numbers can go beyond
    // mNames and must be checked before use.
    return std::max(long(mNames.size()), kMinimumRows);
}

double CPresetDB::dbGetCurrentColumnWidth(long, CDataBrowser* browser)
{
    return browser != nullptr ? browser->getViewSize().width() : 0.0;
}

void CPresetDB::dbDrawCell(CDrawContext* context, const CRect& size, long row, long, long flags,
                           CDataBrowser*)
{
    if (context == nullptr)
        return;
    normalise();
    if ((flags & kRowSelected) != 0) {
        context->setFillColor(kSelectedRowColor);
        context->drawRoundRect(CRect(size.left, size.top + 1.0, size.right - kRightMargin, size.bottom - 1.0),
                               2.0f, kDrawFilled);
    }
    context->setFont(gBrowserFont(), 12.0, 1);
    context->setFontColor(kDisplayTextColor);
    const char* text = row >= 0 && row < long(mNames.size()) ? mNames[size_t(row)].c_str() : "";
    // Whole pixels plus or minus a half, as in snappedRect, with 5 pixels of padding at each side:
    // a left edge of 10.3 gives 15.5.
    const CRect box(std::floor(size.left) + 5.5, std::floor(size.top) + 0.5,
                    std::floor(size.right - kRightMargin) - 5.5, std::floor(size.bottom) - 0.5);
    context->drawString(text, box, true, kLeftText);
}

void CPresetDB::dbSelectionChanged(CDataBrowser* browser)
{
    if (browser == nullptr || mEditor == nullptr)
        return;
    const std::string path = pathOf(browser->getSelectedRow());
    if (!path.empty())
        mEditor->loadFingerprintOverlayFromFile(path.c_str());
}

int64_t CPresetDB::dbOnMouseDown(const CPoint&, const long& buttons, long row, long, CDataBrowser* browser)
{
    // An exact comparison, so a double click with any further button or modifier bit set counts as
    // a plain press.
    if (buttons == kPlainDoubleClick) {
        const std::string path = pathOf(row);
        if (!path.empty()) {
            if (mEditor != nullptr)
                mEditor->loadFingerprintFromFile(path.c_str());
            if (browser != nullptr)
                browser->setDirty(true);
        }
        return 3;
    }
    return 1;
}

// Browser

CEnvelopePresetBrowser::CEnvelopePresetBrowser(const CRect& size, const CRect& scrollbar, CFrame* frame,
                                               const char* folder, const char* pattern,
                                               CFXReactolEditor* editor)
    : CDataBrowser(size, frame, nullptr, kVerticalScrollbarStyle, kScrollbarWidth, nullptr),
      mFolder(folder ? folder : ""), mPattern(pattern ? pattern : ""), mScrollbarRect(scrollbar),
      mEditor(editor)
{
    // Created without a browser because its constructor already scans, and a layout request would
    // reach this view before it has its source. The browser is attached only after setDb.
    auto* source = new CPresetDB(editor, mFolder.c_str(), mPattern.c_str(), nullptr);
    setDb(source);
    source->setBrowser(this);
    mSource = source;
    source->forget();   // the table view holds the only reference

    // The scrollbar rectangle arrives in the same coordinates as size and is made relative to the
    // view: a bar at 310 in a view starting at 300 ends up at 10.
    mScrollbarRect.left -= size.left;
    mScrollbarRect.right -= size.left;
    mScrollbarRect.top -= size.top;
    mScrollbarRect.bottom -= size.top;
    if (CScrollViewScrollbar* bar = getVerticalScrollbar()) {
        bar->setDrawer(this);
        bar->setMouseWheelAcceleration(kWheelAcceleration);
        bar->setViewSize(mScrollbarRect, true);
    }
    // Scans once more now that source and browser know each other, so the layout follows the names
    // found.
    updateContent();
}

CEnvelopePresetBrowser::~CEnvelopePresetBrowser()
{
    // The bar draws through this object, so it is detached before the browser is gone.
    if (CScrollViewScrollbar* bar = getVerticalScrollbar())
        bar->setDrawer(nullptr);
}

std::string CEnvelopePresetBrowser::fingerprintFolder(CFXReactolEditor* editor)
{
    std::string folder;
    if (editor != nullptr && editor->getReactol() != nullptr) {
        const char* root = getContentLocationRoot(editor->getReactol()->getEffectName());
        folder = withSlashes(root != nullptr ? root : "");
        // Adds the separator only where it is missing: a root of C:\Content gives
        // C:/Content/Fingerprints/. Without an effect the result is the relative Fingerprints/.
        if (!folder.empty() && folder.back() != '/')
            folder += '/';
    }
    return withSlashes(folder + "Fingerprints/");
}

void CEnvelopePresetBrowser::updateContent()
{
    // Set before the rescan, which works out the same folder for the source, so the names listed
    // and the paths built by pathOf refer to one place.
    if (mEditor != nullptr && mEditor->getReactol() != nullptr)
        mFolder = fingerprintFolder(mEditor);
    if (mSource != nullptr)
        mSource->rescan();
    setDirty(true);
}

int64_t CEnvelopePresetBrowser::notify(CBaseObject* sender, const char* message)
{
    if (message == kNotifyPresetFolderChanged) {
        updateContent();
        setDirty(true);
        recalculateLayout(false);
    }
    // The base class gets every message, including the one handled above.
    return CDataBrowser::notify(sender, message);
}

CRect CEnvelopePresetBrowser::snappedThumb(const CRect& thumb)
{
    // Edges fall on whole pixels, with right and bottom one pixel further in: 2.7 to 10.2 becomes
    // 2 to 9.
    return CRect(std::floor(thumb.left), std::floor(thumb.top), std::floor(thumb.right) - 1.0,
                 std::floor(thumb.bottom) - 1.0);
}

void CEnvelopePresetBrowser::drawScrollbarScroller(CDrawContext* context, const CRect& thumb,
                                                   ScrollbarDirection, CScrollViewScrollbar*)
{
    if (context == nullptr)
        return;
    context->setFillColor(kScrollBarColor);
    context->drawRoundRect(snappedThumb(thumb), 2.0f, kDrawFilled);
}

}   // namespace Reactol
