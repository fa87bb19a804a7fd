// The vertex chain from a decomposed glyph outline to the rasteriser.
#pragma once

#include "agg_conv_curve.h"
#include "agg_conv_transform.h"
#include "agg_path_storage_integer.h"
#include "agg_trans_affine.h"

namespace agg {

// Outline, then a horizontal scale (x times the scale, y unchanged), then curve flattening with
// approximation scale 4. LCD glyphs arrive fifteen times as wide and are scaled back by 1/5 here, so
// the rasteriser sweeps one column per sub-pixel.
class glyph_pipeline
{
public:
    typedef path_storage_integer<int32, 6> path_type;

    explicit glyph_pipeline(path_type& path) : m_transformed(path, m_scale), m_curves(m_transformed)
    {
        m_curves.approximation_scale(4.0);
    }
    glyph_pipeline(const glyph_pipeline&) = delete;
    glyph_pipeline& operator=(const glyph_pipeline&) = delete;

    void horizontal_scale(double scale) { m_scale = trans_affine_scaling(scale, 1.0); }

    void rewind(unsigned path_id) { m_curves.rewind(path_id); }
    unsigned vertex(double* x, double* y) { return m_curves.vertex(x, y); }

private:
    trans_affine m_scale;
    conv_transform<path_type> m_transformed;
    conv_curve<conv_transform<path_type>> m_curves;
};

}   // namespace agg
