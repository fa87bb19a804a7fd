// The canvas's glyph cache: AGG's font cache manager and font pool, with the pool kept in a vector.
#pragma once

#include <memory>
#include <vector>

#include "agg_font_cache_manager.h"

// Works as AGG's font_cache_manager over its font_cache_pool (fonts identified by the engine's
// signature, at most maxFonts of them, the oldest dropped first; glyphs stored per character code in
// each font's own agg::font_cache). AGG's pool shifts its font list with an overlapping memcpy when it
// drops the oldest font, which is undefined behaviour, so the list lives in a vector here.
// Glyph records stay valid until their font leaves the pool.
template <class Engine> class wuRzGlyphCache
{
public:
    typedef typename Engine::path_adaptor_type path_adaptor_type;
    typedef typename Engine::gray8_adaptor_type gray8_adaptor_type;
    typedef typename gray8_adaptor_type::embedded_scanline gray8_scanline_type;
    typedef typename Engine::mono_adaptor_type mono_adaptor_type;
    typedef typename mono_adaptor_type::embedded_scanline mono_scanline_type;

    wuRzGlyphCache(Engine& engine, unsigned maxFonts)
        : mEngine(engine), mMaxFonts(maxFonts == 0 ? 1 : maxFonts)
    {
        mFonts.reserve(mMaxFonts);
    }
    wuRzGlyphCache(const wuRzGlyphCache&) = delete;
    wuRzGlyphCache& operator=(const wuRzGlyphCache&) = delete;

    // The glyph of a character in the engine's current font, rendered by the engine on first use.
    // Null when the engine cannot prepare it; nothing is cached then.
    const agg::glyph_cache* glyph(unsigned code)
    {
        synchronize();
        if (const agg::glyph_cache* found = mCurrent->find_glyph(code)) {
            return found;
        }
        if (!mEngine.prepare_glyph(code)) {
            return nullptr;
        }
        agg::glyph_cache* made =
            mCurrent->cache_glyph(code, mEngine.glyph_index(), mEngine.data_size(), mEngine.data_type(),
                                  mEngine.bounds(), mEngine.advance_x(), mEngine.advance_y());
        if (made != nullptr) {
            mEngine.write_glyph_to(made->data);
        }
        return made;
    }

    void init_embedded_adaptors(const agg::glyph_cache* glyph, double x, double y, double scale = 1.0)
    {
        if (glyph == nullptr) {
            return;
        }
        switch (glyph->data_type) {
        case agg::glyph_data_mono:
            mMonoAdaptor.init(glyph->data, glyph->data_size, x, y);
            break;
        case agg::glyph_data_gray8:
            mGray8Adaptor.init(glyph->data, glyph->data_size, x, y);
            break;
        case agg::glyph_data_outline:
            mPathAdaptor.init(glyph->data, glyph->data_size, x, y, scale);
            break;
        default:
            break;
        }
    }

    path_adaptor_type& path_adaptor() { return mPathAdaptor; }
    gray8_adaptor_type& gray8_adaptor() { return mGray8Adaptor; }
    gray8_scanline_type& gray8_scanline() { return mGray8Scanline; }
    mono_adaptor_type& mono_adaptor() { return mMonoAdaptor; }
    mono_scanline_type& mono_scanline() { return mMonoScanline; }
    unsigned fontCount() const { return unsigned(mFonts.size()); }

private:
    // A changed stamp means the engine's settings changed: select the font of its signature.
    void synchronize()
    {
        if (mCurrent != nullptr && mChangeStamp == mEngine.change_stamp()) {
            return;
        }
        mChangeStamp = mEngine.change_stamp();
        const char* signature = mEngine.font_signature();
        for (const std::unique_ptr<agg::font_cache>& font : mFonts) {
            if (font->font_is(signature)) {
                mCurrent = font.get();
                return;
            }
        }
        if (mFonts.size() >= mMaxFonts) {
            mFonts.erase(mFonts.begin());
        }
        mFonts.push_back(std::make_unique<agg::font_cache>());
        mFonts.back()->signature(signature);
        mCurrent = mFonts.back().get();
    }

    Engine& mEngine;
    unsigned mMaxFonts;
    int mChangeStamp = -1;
    std::vector<std::unique_ptr<agg::font_cache>> mFonts;   // oldest first
    agg::font_cache* mCurrent = nullptr;
    path_adaptor_type mPathAdaptor;
    gray8_adaptor_type mGray8Adaptor;
    gray8_scanline_type mGray8Scanline;
    mono_adaptor_type mMonoAdaptor;
    mono_scanline_type mMonoScanline;
};
