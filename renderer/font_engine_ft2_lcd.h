// Glyph engine on FreeType: monochrome, grey, LCD sub-pixel and outline glyphs for AGG's glyph cache.
#pragma once

#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "agg_font_cache_manager.h"
#include "agg_path_storage_integer.h"
#include "agg_rasterizer_scanline_aa.h"
#include "agg_scanline_bin.h"
#include "agg_scanline_storage_aa.h"
#include "agg_scanline_storage_bin.h"
#include "agg_scanline_u.h"
#include "agg_trans_affine.h"
#include "glyph_pipeline.h"
#include "scanline_storage_lcd.h"

namespace agg {

enum glyph_ft2_lcd_type
{
    glyph_ft2_mono = 0,
    glyph_ft2_gray = 1,
    glyph_ft2_lcd = 2,
    glyph_ft2_outline = 3
};

enum glyph_ft2_hining
{
    glyph_ft2_hinting_none = 0,
    glyph_ft2_hinting_native = 1,
    glyph_ft2_hinting_auto = 2
};

// One per canvas, used by one thread at a time; owns its own FreeType library instance.
// Faces are opened once per name and kept (oldest dropped when the list is full). Every change of face,
// size, hinting or flip rebuilds the signature and bumps the change stamp, which makes AGG's glyph cache
// select the matching font of its pool. LCD glyphs are loaded 3 x F times as wide as shown (the caller
// sets the width), rasterised at 3 columns a pixel after a 1/F horizontal scale, and LCD-filtered;
// their advance stays in those widened units (3 x F times the pixel advance).
class font_engine_ft2_lcd
{
public:
    typedef serialized_scanlines_adaptor_aa<int8u> gray8_adaptor_type;
    typedef serialized_scanlines_adaptor_bin mono_adaptor_type;
    typedef serialized_integer_path_adaptor<int32, 6> path_adaptor_type;
    typedef path_storage_integer<int32, 6> path_type;

    explicit font_engine_ft2_lcd(unsigned max_faces = 32);
    ~font_engine_ft2_lcd();
    font_engine_ft2_lcd(const font_engine_ft2_lcd&) = delete;
    font_engine_ft2_lcd& operator=(const font_engine_ft2_lcd&) = delete;

    // Selects the face called name when it is loaded already (data not looked at), else opens it from
    // data/size (or from the file called name when no data is given). False when it cannot be opened;
    // the engine then has no current face until a load succeeds.
    bool load_font(const char* name, unsigned face_index, glyph_ft2_lcd_type mode, const char* data = nullptr,
                   long size = 0);
    bool height(double h);
    bool width(double w);
    void hinting(glyph_ft2_hining mode);
    void flip_y(bool flip);
    bool flip_y() const { return m_flip_y; }
    double ascender() const;
    bool has_face() const { return m_cur_face != nullptr; }
    unsigned num_faces() const { return unsigned(m_faces.size()); }
    int last_error() const { return m_last_error; }
    double lcd_oversampling() const { return m_lcd_factor; }

    // What AGG's font cache manager asks of an engine.
    const char* font_signature() const { return m_signature.c_str(); }
    int change_stamp() const { return m_change_stamp; }
    bool prepare_glyph(unsigned code);
    unsigned glyph_index() const { return m_glyph_index; }
    unsigned data_size() const { return m_data_size; }
    glyph_data_type data_type() const { return m_data_type; }
    const rect_i& bounds() const { return m_bounds; }
    double advance_x() const { return m_advance_x; }
    double advance_y() const { return m_advance_y; }
    void write_glyph_to(int8u* buffer) const;
    bool add_kerning(unsigned first, unsigned second, double* x, double* y);

private:
    void update_signature();
    void set_char_size();
    void decompose_mono_bitmap(const FT_Bitmap& bitmap, int left, int top);

    int m_change_stamp = 0;
    int m_last_error = 0;
    const char* m_name = nullptr;   // points into m_face_names
    unsigned m_face_index = 0;
    unsigned m_char_map = 0;   // 0: the face's default map
    std::string m_signature;
    unsigned m_height = 0;   // 1/64 pixel
    unsigned m_width = 0;    // 1/64 pixel; 0 lets FreeType use the height
    glyph_ft2_hining m_hinting = glyph_ft2_hinting_auto;
    bool m_flip_y = false;
    bool m_library_ready = false;
    FT_Library m_library = nullptr;
    std::vector<FT_Face> m_faces;   // oldest first
    std::vector<std::string> m_face_names;
    unsigned m_max_faces;
    FT_Face m_cur_face = nullptr;
    int m_resolution = 0;   // 0: sizes are pixel sizes
    glyph_ft2_lcd_type m_glyph_mode = glyph_ft2_lcd;
    unsigned m_glyph_index = 0;
    unsigned m_data_size = 0;
    glyph_data_type m_data_type = glyph_data_invalid;
    rect_i m_bounds{1, 1, 0, 0};
    double m_advance_x = 0.0;
    double m_advance_y = 0.0;
    trans_affine m_matrix;   // identity: nothing here changes it
    double m_lcd_factor = 5.0;
    double m_weight = 0.0;   // only enters the signature
    double m_extra_advance = 0.0;
    double m_width_scale = 1.0;
    path_type m_path;
    glyph_pipeline m_pipeline{m_path};
    scanline_u8 m_scanline;
    scanline_bin m_scanline_bin;
    scanline_storage_lcd m_scanlines_lcd;
    scanline_storage_bin m_scanlines_bin;
    rasterizer_scanline_aa<> m_rasterizer;
};

}   // namespace agg
