// Five-tap LCD filter in front of AGG's anti-aliased scanline storage.
#include "scanline_storage_lcd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace agg {

scanline_storage_lcd::scanline_storage_lcd()
{
    // The weights are the doubles just below 0.4, 0.2 and 0.1, so the five taps of a full coverage of
    // 255 sum to 251 and no output byte can overflow.
    for (int i = 0; i < 256; ++i) {
        m_primary[i] = int8u(std::floor(0.39999999999999997 * i));
        m_secondary[i] = int8u(std::floor(0.19999999999999998 * i));
        m_tertiary[i] = int8u(std::floor(0.09999999999999999 * i));
    }
}

void scanline_storage_lcd::render(const scanline_u8& sl)
{
    if (!m_filter_on) {
        m_storage.render(sl);
        return;
    }
    unsigned spanCount = sl.num_spans();
    if (spanCount == 0) {
        return;
    }

    // Extent of the row: first span's start to last span's last covered column.
    scanline_u8::const_iterator span = sl.begin();
    int xs = span->x;
    int xe = xs;
    for (unsigned i = 0; i < spanCount; ++i, ++span) {
        int len = std::abs(int(span->len));
        xs = std::min(xs, int(span->x));
        xe = std::max(xe, int(span->x) + len - 1);
    }
    size_t width = size_t(xe - xs) + 5;
    if (m_coverage.size() < width) {
        m_coverage.resize(width);
        m_filtered.resize(width);
    }
    std::fill(m_coverage.begin(), m_coverage.begin() + ptrdiff_t(width), int8u(0));
    std::fill(m_filtered.begin(), m_filtered.begin() + ptrdiff_t(width), int8u(0));

    // Buffer index 0 is column xs - 2.
    span = sl.begin();
    for (unsigned i = 0; i < spanCount; ++i, ++span) {
        int8u* out = m_coverage.data() + (span->x - xs + 2);
        if (span->len > 0) {
            std::copy(span->covers, span->covers + span->len, out);
        } else {
            std::fill(out, out + (-span->len), *span->covers);
        }
    }

    for (size_t i = 2; i + 2 < width; ++i) {
        int8u c = m_coverage[i];
        if (c == 0) {
            continue;
        }
        m_filtered[i - 2] += m_tertiary[c];
        m_filtered[i - 1] += m_secondary[c];
        m_filtered[i] += m_primary[c];
        m_filtered[i + 1] += m_secondary[c];
        m_filtered[i + 2] += m_tertiary[c];
    }

    // Non-zero columns become cells; zero columns split the spans.
    m_rebuilt.reset(xs - 2, xe + 2);
    for (size_t i = 0; i < width; ++i) {
        if (m_filtered[i] != 0) {
            m_rebuilt.add_cell(xs - 2 + int(i), m_filtered[i]);
        }
    }
    if (m_rebuilt.num_spans() == 0) {
        return;
    }
    m_rebuilt.finalize(sl.y());
    m_storage.render(m_rebuilt);
}

}   // namespace agg
