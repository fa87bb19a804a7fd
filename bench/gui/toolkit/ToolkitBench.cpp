// Decoding a PNG into a bitmap, blending it into a context, and drawing one line of text.
#include "BytesPNGStream.h"
#include "CBitmap.h"
#include "CDrawContext.h"

#include <png.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// Times three toolkit jobs on data made in memory, so no file access is measured. gradientPNG
// fills a square of RGBA samples and has encode run libpng over it; libpng hands its output in
// pieces to appendBytes, which finds the target vector through the io pointer. The decode and draw
// benchmarks take these bytes, and encoding stays outside their timed loops.
void appendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp)
{}

// No C++ object in this frame: a writer error leaves it by longjmp.
bool encode(png_structp png, png_infop info, int side, png_bytep* rows, std::vector<unsigned char>* out)
{
    // Has to come before the libpng calls below: an error in one of them jumps back here, setjmp
    // then returns nonzero and the caller sees false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// A knob-sized filmstrip frame: a radial-ish gradient with soft alpha.
std::vector<unsigned char> gradientPNG(int side)
{
    std::vector<unsigned char> samples(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned char* p = &samples[(size_t(y) * side + x) * 4];
            p[0] = (unsigned char)(x * 255 / side);
            p[1] = (unsigned char)(y * 255 / side);
            p[2] = (unsigned char)((x + y) & 0xff);
            // Opaque in the middle, less so with distance along x plus y: at side 64 the centre
            // gets 255 and the corner (0, 0) gets 255 - 32 - 32 = 191.
            p[3] = (unsigned char)(255 - std::abs(x - side / 2) - std::abs(y - side / 2));
        }
    // These pointers lead into samples, which must not be resized until encode has returned.
    std::vector<png_bytep> rows;
    for (int y = 0; y < side; ++y)
        rows.push_back(&samples[size_t(y) * side * 4]);
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // A failed encode may have appended part of a file already, so those bytes are dropped.
    if (!encode(png, info, side, rows.data(), &out))
        out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

void BM_DecodePNG(benchmark::State& state)
{
    const int side = int(state.range(0));
    const std::vector<unsigned char> bytes = gradientPNG(side);
    Meruv::CBitmap* bitmap = new Meruv::CBitmap;
    for (auto _ : state) {
        // A new stream for each pass, so that decoding starts at the first byte again.
        BytesPNGStream stream(bytes);
        benchmark::DoNotOptimize(bitmap->loadFromStream(&stream));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * side * side);
    bitmap->forget();
}
BENCHMARK(BM_DecodePNG)->Arg(64)->Arg(512);

void BM_DrawBitmap(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = gradientPNG(256);
    Meruv::CBitmap* bitmap = new Meruv::CBitmap;
    BytesPNGStream stream(bytes);
    bitmap->loadFromStream(&stream);
    Meruv::CDrawContext* context = new Meruv::CDrawContext(nullptr, nullptr, nullptr);
    // The rectangle is 266 - 10 = 256 wide and high, the side of the bitmap.
    for (auto _ : state)
        bitmap->draw(context, Meruv::CRect(10, 10, 266, 266));
    state.SetItemsProcessed(int64_t(state.iterations()) * 256 * 256);
    context->forget();
    bitmap->forget();
}
BENCHMARK(BM_DrawBitmap);

void BM_DrawLabel(benchmark::State& state)
{
    Meruv::CDrawContext* context = new Meruv::CDrawContext(nullptr, nullptr, nullptr);
    context->setFontColor(Meruv::kWhiteCColor);
    for (auto _ : state)
        context->drawString("Cutoff 1.25 kHz", Meruv::CRect(10, 10, 130, 30), true, Meruv::kCenterText);
    context->forget();
}
BENCHMARK(BM_DrawLabel);

}   // namespace
