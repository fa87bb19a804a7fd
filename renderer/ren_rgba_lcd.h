// LCD renderer: blends sub-pixel coverage into BGRA pixels, one colour channel per sub-pixel column.
#pragma once

#include "agg_basics.h"
#include "agg_color_rgba.h"
#include "agg_rendering_buffer.h"

namespace agg {

// Used through AGG's solid scanline renderer, which hands it spans of per-sub-pixel coverage in one
// colour. X coordinates are sub-pixel columns (three a pixel); Order::kChannelByte gives the byte each
// of the three columns of a pixel blends into. The alpha byte is never touched.
template <class Order> class ren_rgba_lcd
{
public:
    typedef rgba8 color_type;

    ren_rgba_lcd() = default;
    explicit ren_rgba_lcd(rendering_buffer& rbuf) : m_rbuf(&rbuf) {}

    void attach(rendering_buffer& rbuf) { m_rbuf = &rbuf; }

    // Columns x1..x2 and rows y1..y2, bounds included; x1 > x2 or y1 > y2 draws nothing.
    void clip_box(int x1, int y1, int x2, int y2)
    {
        m_clip_x1 = x1;
        m_clip_y1 = y1;
        m_clip_x2 = x2;
        m_clip_y2 = y2;
    }
    int xmin() const { return m_clip_x1; }
    int ymin() const { return m_clip_y1; }
    int xmax() const { return m_clip_x2; }
    int ymax() const { return m_clip_y2; }

    void blend_hline(int x1, int y, int x2, const color_type& c, cover_type cover)
    {
        if (x2 < x1) {
            return;
        }
        int len = x2 - x1 + 1;
        for (int k = 0; k < len; ++k) {
            blend_sub_pixel(x1 + k, y, c, cover);
        }
    }

    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const cover_type* covers)
    {
        if (c.a == 0 || m_rbuf == nullptr || y < m_clip_y1 || y > m_clip_y2) {
            return;
        }
        int first = x;
        int last = x + int(len) - 1;
        if (first < m_clip_x1) {
            covers += m_clip_x1 - first;
            first = m_clip_x1;
        }
        if (last > m_clip_x2) {
            last = m_clip_x2;
        }
        int8u* row = m_rbuf->row_ptr(y);
        for (int column = first; column <= last; ++column) {
            blend_channel(row, column, c, *covers++);
        }
    }

private:
    void blend_sub_pixel(int column, int y, const color_type& c, cover_type cover)
    {
        if (c.a == 0 || m_rbuf == nullptr || y < m_clip_y1 || y > m_clip_y2 || column < m_clip_x1 ||
            column > m_clip_x2) {
            return;
        }
        blend_channel(m_rbuf->row_ptr(y), column, c, cover);
    }

    // d' = (alpha * (c - d) + d * 256) / 256 with alpha = c.a * (coverage + 1) / 256; never negative.
    static void blend_channel(int8u* row, int column, const color_type& c, cover_type cover)
    {
        int sub = column % 3;
        int8u* d = row + (column / 3) * 4 + Order::kChannelByte[sub];
        int value = sub == 0 ? c.r : (sub == 1 ? c.g : c.b);
        int alpha = (int(c.a) * (int(cover) + 1)) >> 8;
        *d = int8u((alpha * (value - int(*d)) + int(*d) * 256) >> 8);
    }

    rendering_buffer* m_rbuf = nullptr;
    int m_clip_x1 = 1;
    int m_clip_y1 = 1;
    int m_clip_x2 = 0;
    int m_clip_y2 = 0;
};

}   // namespace agg
