// Scanline storage for glyph coverage with the optional five-tap LCD filter.
#pragma once

#include <vector>

#include "agg_scanline_storage_aa.h"
#include "agg_scanline_u.h"

namespace agg {

// AGG's anti-aliased scanline storage underneath (serialised for the glyph cache and read back by
// serialized_scanlines_adaptor_aa). With the filter on, every row is spread over five sub-pixel columns
// with the weights 0.1, 0.2, 0.4, 0.2, 0.1 before it is stored, so a glyph drawn one colour channel per
// column does not show colour fringes. Integer tables, no floating point per pixel.
class scanline_storage_lcd
{
public:
    scanline_storage_lcd();

    void lcd_filter(bool on) { m_filter_on = on; }
    bool lcd_filter() const { return m_filter_on; }

    // Same protocol as AGG's storages: prepare() empties it, render() stores one swept row.
    void prepare() { m_storage.prepare(); }
    void render(const scanline_u8& sl);

    int min_x() const { return m_storage.min_x(); }
    int min_y() const { return m_storage.min_y(); }
    int max_x() const { return m_storage.max_x(); }
    int max_y() const { return m_storage.max_y(); }
    unsigned byte_size() const { return m_storage.byte_size(); }
    void serialize(int8u* data) const { m_storage.serialize(data); }
    bool rewind_scanlines() { return m_storage.rewind_scanlines(); }
    template <class Scanline> bool sweep_scanline(Scanline& sl) { return m_storage.sweep_scanline(sl); }

    const int8u* primary() const { return m_primary; }
    const int8u* secondary() const { return m_secondary; }
    const int8u* tertiary() const { return m_tertiary; }

private:
    scanline_storage_aa8 m_storage;
    bool m_filter_on = true;
    int8u m_primary[256];
    int8u m_secondary[256];
    int8u m_tertiary[256];
    std::vector<int8u> m_coverage;   // raw row, columns xs - 2 .. xe + 2
    std::vector<int8u> m_filtered;   // filtered row over the same columns
    scanline_u8 m_rebuilt;           // filtered row as spans
};

}   // namespace agg
