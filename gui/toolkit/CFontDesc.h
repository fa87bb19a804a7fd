// A font for drawing: size, style and the bytes of its regular and bold faces.
#pragma once

#include "CBaseObject.h"
#include "wuRzAGG.h"

namespace Meruv {

// Descriptions are shared and mutable: the drawing context's setFont writes the style and size into
// the description it selects, so every user sets both before drawing. Main thread (the standard
// font is built by the module's static initialiser).
class CFontDesc : public CBaseObject
{
public:
    // One face file: its bytes (owned by the description unless the entry is a copy of the other
    // one), their length and the face's name in the font store.
    struct FaceEntry
    {
        char* data = nullptr;
        long long length = 0;
        const char* name = nullptr;
        // On the regular entry: the face was loaded. On the bold entry: it is a copy of the
        // regular entry, whose data must not be freed a second time.
        bool shared = false;
    };

    // Builds a description from an embedded resource archive. It opens the archive as the current
    // one and closes it again, so no other archive may be open during the call. A face missing
    // from the archive leaves its entry empty. Without a bold name, or with the regular name again,
    // the bold entry shares the regular face. The style starts at 0 (regular).
    CFontDesc(const char* archive, long archiveSize, const char* regularName, const char* boldName,
              const double& size, wuRzAGG::FontCacheType cacheType);
    ~CFontDesc() override;
    CFontDesc(const CFontDesc&) = delete;
    CFontDesc& operator=(const CFontDesc&) = delete;

    // The bold face for style 1, the regular face for any other style; null data when the entry is
    // empty.
    void getFont(const char*& data, long& length) const;
    // The name of the face getFont selects.
    const char* getName() const;

    void setSize(double size) { mSize = size; }
    double getSize() const { return mSize; }
    void setStyle(long style) { mStyle = style; }
    long getStyle() const { return mStyle; }
    wuRzAGG::FontCacheType getCacheType() const { return mCacheType; }

    const FaceEntry& getRegularFace() const { return mRegular; }
    const FaceEntry& getBoldFace() const { return mBold; }

private:
    static bool copyFace(const char* name, FaceEntry& entry);

    double mSize = 0.0;
    long mStyle = 0;   // 1 bold, anything else regular
    FaceEntry mRegular;
    FaceEntry mBold;
    wuRzAGG::FontCacheType mCacheType = wuRzAGG::LcdFontCache;
};

// The toolkit's standard font: 12 pt, LCD glyphs, the faces "arial.ttf" and "arialbd.ttf" copied
// from the font store when the module loads; the default font of every drawing context and text
// display. It lives until the module is unloaded; nobody forgets it.
extern CFontDesc gNormalFont;
extern CFontDesc* const kNormalFont;

}   // namespace Meruv
