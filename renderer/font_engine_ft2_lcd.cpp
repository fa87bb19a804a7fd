// Glyph engine on FreeType: faces, sizes, signature, and the four kinds of glyph data.
#include "font_engine_ft2_lcd.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "agg_bitset_iterator.h"
#include "agg_decompose_ft_outline.h"
#include "agg_renderer_scanline.h"

namespace agg {

// Prepares one glyph at a time for a glyph cache. A caller selects a face with load_font, sizes it
// with height and width, then calls prepare_glyph, which loads the glyph through FreeType and
// leaves its bounds, byte size, type and advances in members. write_glyph_to then serialises the
// result from the storage that the data type names. The storages are reused, so a glyph must be
// written out before the next one is prepared. Settings changed while a face is current rebuild
// the signature and raise the change stamp.
font_engine_ft2_lcd::font_engine_ft2_lcd(unsigned max_faces) : m_max_faces(max_faces == 0 ? 1 : max_faces)
{
    m_last_error = FT_Init_FreeType(&m_library);
    m_library_ready = m_last_error == 0;
    m_faces.reserve(m_max_faces);
    m_face_names.reserve(m_max_faces);
    m_rasterizer.gamma(gamma_none());
}

font_engine_ft2_lcd::~font_engine_ft2_lcd()
{
    // The faces go first: FT_Done_FreeType destroys whatever still belongs to the library, so a
    // face released after it would already be gone.
    for (FT_Face face : m_faces) {
        FT_Done_Face(face);
    }
    if (m_library_ready) {
        FT_Done_FreeType(m_library);
    }
}

bool font_engine_ft2_lcd::load_font(const char* name, unsigned face_index, glyph_ft2_lcd_type mode,
                                    const char* data, long size)
{
    if (!m_library_ready) {
        return false;
    }
    // A null name only deselects: the open faces stay in the list, and the signature and stamp
    // keep their values.
    if (name == nullptr) {
        m_cur_face = nullptr;
        m_name = nullptr;
        return false;
    }
    m_last_error = 0;
    int found = -1;
    for (size_t i = 0; i < m_face_names.size(); ++i) {
        if (m_face_names[i] == name) {
            found = int(i);
            break;
        }
    }
    if (found >= 0) {
        m_cur_face = m_faces[size_t(found)];
        m_name = m_face_names[size_t(found)].c_str();
    } else {
        // The front entry is the one opened first, not the one least recently used, because a hit
        // does not reorder the list. With a limit of 32, opening a 33rd name closes the first.
        // Both lists are erased together since a face and its name share an index.
        if (m_faces.size() >= m_max_faces) {
            FT_Done_Face(m_faces.front());
            m_faces.erase(m_faces.begin());
            m_face_names.erase(m_face_names.begin());
        }
        // The list may have moved: no pointer into it survives until the new face is in.
        m_cur_face = nullptr;
        m_name = nullptr;
        FT_Face face = nullptr;
        // FreeType reads a memory face in place, without copying it, so the caller's data must
        // outlive the face, that is until it is dropped from the list or the engine is destroyed.
        if (data != nullptr && size > 0) {
            m_last_error = FT_New_Memory_Face(m_library, reinterpret_cast<const FT_Byte*>(data),
                                              FT_Long(size), FT_Long(face_index), &face);
        } else {
            m_last_error = FT_New_Face(m_library, name, FT_Long(face_index), &face);
        }
        if (m_last_error != 0) {
            return false;
        }
        m_faces.push_back(face);
        m_face_names.emplace_back(name);
        m_cur_face = face;
        m_name = m_face_names.back().c_str();
    }
    m_face_index = face_index;
    m_glyph_mode = mode;
    // No size is applied here. FreeType keeps the size per face, so height() or width() has to
    // follow for a newly opened one.
    update_signature();
    return true;
}

// Needs a current face. Both dimensions are applied together, so changing one sends the other
// again. The pixel size branch drops the fraction: a height of 12.75 is stored as 816 and becomes
// 12 pixels.
void font_engine_ft2_lcd::set_char_size()
{
    if (m_resolution != 0) {
        m_last_error = FT_Set_Char_Size(m_cur_face, FT_F26Dot6(m_width), FT_F26Dot6(m_height),
                                        FT_UInt(m_resolution), FT_UInt(m_resolution));
    } else {
        m_last_error = FT_Set_Pixel_Sizes(m_cur_face, m_width >> 6, m_height >> 6);
    }
}

bool font_engine_ft2_lcd::height(double h)
{
    // Kept even when there is no face and the result is false. 12.5 is stored as 800; the step
    // through int64_t keeps a negative value from being converted straight to unsigned, which is
    // undefined.
    m_height = unsigned(int64_t(h * 64.0));
    if (m_cur_face == nullptr) {
        return false;
    }
    set_char_size();
    update_signature();
    return m_last_error == 0;
}

bool font_engine_ft2_lcd::width(double w)
{
    m_width = unsigned(int64_t(w * 64.0));
    if (m_cur_face == nullptr) {
        return false;
    }
    set_char_size();
    update_signature();
    return m_last_error == 0;
}

void font_engine_ft2_lcd::hinting(glyph_ft2_hining mode)
{
    m_hinting = mode;
    update_signature();
}

void font_engine_ft2_lcd::flip_y(bool flip)
{
    m_flip_y = flip;
    update_signature();
}

double font_engine_ft2_lcd::ascender() const
{
    if (m_cur_face == nullptr || m_cur_face->height == 0) {
        return 0.0;
    }
    // The size is measured against the face's line height, not its em square: with an ascender of
    // 1800 and a height of 2400 font units, a size of 16 gives 12.
    return m_cur_face->ascender * (m_height / 64.0) / m_cur_face->height;
}

void font_engine_ft2_lcd::update_signature()
{
    // Settings made without a face are not lost: they enter the signature at the next successful
    // load.
    if (m_cur_face == nullptr || m_name == nullptr) {
        return;
    }
    // 16.16 fixed point, so 1.0 prints as 00010000.
    auto fixed = [](double v) { return unsigned(int32_t(int64_t(v * 65536.0))); };
    char numbers[256];
    std::snprintf(numbers, sizeof(numbers), ",%u,%d,%d,%d:%dx%d,%d,%d,%08X%08X%08X%08X%08X%08X,%f,%f,%f",
                  m_char_map, int(m_face_index), int(m_glyph_mode), m_resolution, int(m_height), int(m_width),
                  int(m_hinting), m_flip_y ? 1 : 0, fixed(m_matrix.sx), fixed(m_matrix.shy),
                  fixed(m_matrix.shx), fixed(m_matrix.sy), fixed(m_matrix.tx), fixed(m_matrix.ty), m_weight,
                  m_extra_advance, m_width_scale);
    m_signature.assign(m_name);
    m_signature.append(numbers);
    ++m_change_stamp;
}

void font_engine_ft2_lcd::decompose_mono_bitmap(const FT_Bitmap& bitmap, int left, int top)
{
    // Emptied before the early return, so that a blank glyph such as a space does not keep the
    // rows of the glyph before it.
    m_scanlines_bin.prepare();
    if (bitmap.buffer == nullptr || bitmap.rows == 0 || bitmap.width == 0) {
        return;
    }
    int pitch = bitmap.pitch;
    m_scanline_bin.reset(left, left + int(bitmap.width));
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // A negative pitch stores the rows bottom-up.
        const int8u* bits = pitch >= 0 ? bitmap.buffer + size_t(row) * size_t(pitch)
                                       : bitmap.buffer + size_t(bitmap.rows - 1 - row) * size_t(-pitch);
        m_scanline_bin.reset_spans();
        // FreeType puts the leftmost pixel in the highest bit of each byte, the order in which
        // this iterator walks.
        bitset_iterator bit(bits, 0);
        for (unsigned column = 0; column < bitmap.width; ++column) {
            if (bit.bit()) {
                m_scanline_bin.add_cell(left + int(column), cover_full);
            }
            ++bit;
        }
        if (m_scanline_bin.num_spans() != 0) {
            // top counts rows from the baseline up to the bitmap's upper edge. With top 10, row 0
            // lands on y 9, or on -10 when flipped, and row 9 on 0 or -1.
            int y = m_flip_y ? int(row) - top : top - int(row) - 1;
            m_scanline_bin.finalize(y);
            m_scanlines_bin.render(m_scanline_bin);
        }
    }
}

bool font_engine_ft2_lcd::prepare_glyph(unsigned code)
{
    if (m_cur_face == nullptr) {
        return false;
    }
    // A character that the face lacks gives index 0, and the face's missing-glyph shape is then
    // loaded like any other.
    m_glyph_index = FT_Get_Char_Index(m_cur_face, code);
    FT_Int32 flags = FT_LOAD_NO_HINTING;
    if (m_hinting == glyph_ft2_hinting_native) {
        flags = FT_LOAD_DEFAULT;
    } else if (m_hinting == glyph_ft2_hinting_auto) {
        flags = FT_LOAD_FORCE_AUTOHINT;
    }
    m_last_error = FT_Load_Glyph(m_cur_face, m_glyph_index, flags);
    if (m_last_error != 0) {
        return false;
    }
    FT_GlyphSlot slot = m_cur_face->glyph;

    switch (m_glyph_mode) {
    case glyph_ft2_mono:
        m_last_error = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO);
        if (m_last_error != 0) {
            return false;
        }
        decompose_mono_bitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
        // The storage's maxima are inclusive, while the bounds end one past the last column and
        // row.
        m_bounds = rect_i(m_scanlines_bin.min_x(), m_scanlines_bin.min_y(), m_scanlines_bin.max_x() + 1,
                          m_scanlines_bin.max_y() + 1);
        m_data_size = m_scanlines_bin.byte_size();
        m_data_type = glyph_data_mono;
        m_advance_x = slot->advance.x / 64.0;
        m_advance_y = slot->advance.y / 64.0;
        return true;

    case glyph_ft2_outline: {
        m_path.remove_all();
        if (!decompose_ft_outline(slot->outline, m_flip_y, m_matrix, m_path)) {
            return false;
        }
        rect_d box = m_path.bounding_rect();
        // Rounded outwards so that the whole outline fits: 0.3 to 7.2 becomes 0 to 8.
        m_bounds = rect_i(int(std::floor(box.x1)), int(std::floor(box.y1)), int(std::ceil(box.x2)),
                          int(std::ceil(box.y2)));
        m_data_size = m_path.byte_size();
        m_data_type = glyph_data_outline;
        m_advance_x = slot->advance.x / 64.0;
        m_advance_y = slot->advance.y / 64.0;
        m_matrix.transform(&m_advance_x, &m_advance_y);
        return true;
    }

    case glyph_ft2_gray:
    case glyph_ft2_lcd: {
        bool lcd = m_glyph_mode == glyph_ft2_lcd;
        m_rasterizer.reset();
        m_path.remove_all();
        if (!decompose_ft_outline(slot->outline, m_flip_y, m_matrix, m_path)) {
            return false;
        }
        // Must be set before add_path pulls the vertices. With the factor 5, an LCD outline 150
        // units wide becomes 30 sub-pixel columns, or 10 pixels.
        m_pipeline.horizontal_scale(lcd ? 1.0 / (m_lcd_factor * m_width_scale) : 1.0 / m_width_scale);
        m_scanlines_lcd.lcd_filter(lcd);
        m_rasterizer.add_path(m_pipeline);
        // render_scanlines prepares the storage only if the rasteriser holds cells, so a blank
        // glyph relies on this call.
        m_scanlines_lcd.prepare();
        render_scanlines(m_rasterizer, m_scanline, m_scanlines_lcd);
        m_bounds = rect_i(m_scanlines_lcd.min_x(), m_scanlines_lcd.min_y(), m_scanlines_lcd.max_x() + 1,
                          m_scanlines_lcd.max_y() + 1);
        m_data_size = m_scanlines_lcd.byte_size();
        m_data_type = glyph_data_gray8;
        if (lcd) {
            // The linear advance is 16.16 and unhinted, so it keeps fractions of a pixel. The
            // extra advance is multiplied by 15 to match the widened units.
            m_advance_x = slot->linearHoriAdvance / 65536.0 + m_extra_advance * 3.0 * m_lcd_factor;
        } else {
            m_advance_x = slot->advance.x / 64.0 + m_extra_advance;
        }
        m_advance_y = slot->advance.y / 64.0;
        m_matrix.transform(&m_advance_x, &m_advance_y);
        return true;
    }
    }
    return false;
}

void font_engine_ft2_lcd::write_glyph_to(int8u* buffer) const
{
    // The buffer must hold at least data_size() bytes.
    if (buffer == nullptr || m_data_size == 0) {
        return;
    }
    switch (m_data_type) {
    case glyph_data_mono:
        m_scanlines_bin.serialize(buffer);
        break;
    case glyph_data_gray8:
        m_scanlines_lcd.serialize(buffer);
        break;
    case glyph_data_outline:
        m_path.serialize(buffer);
        break;
    default:
        break;
    }
}

bool font_engine_ft2_lcd::add_kerning(unsigned first, unsigned second, double* x, double* y)
{
    // Takes glyph indices, not character codes; 0, the missing glyph, never kerns. On failure x
    // and y stay as they were, otherwise the distance is added to them.
    if (m_cur_face == nullptr || first == 0 || second == 0 || !FT_HAS_KERNING(m_cur_face)) {
        return false;
    }
    FT_Vector delta;
    if (FT_Get_Kerning(m_cur_face, first, second, FT_KERNING_DEFAULT, &delta) != 0) {
        return false;
    }
    double dx = delta.x / 64.0;
    double dy = delta.y / 64.0;
    if (m_glyph_mode == glyph_ft2_lcd || m_glyph_mode == glyph_ft2_outline) {
        m_matrix.transform_2x2(&dx, &dy);
    }
    *x += dx;
    *y += dy;
    return true;
}

}   // namespace agg
