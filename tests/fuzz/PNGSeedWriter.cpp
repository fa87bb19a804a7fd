// Writes small PNG images of every colour type as starting inputs for the PNG decoder's fuzzer,
// each behind an odd first byte (checksums repaired while fuzzing).
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Encodes six 8 by 8 images in memory and writes each to a file called after its seed. The rows,
// palette and alphas are prepared once in main and shared; encode drives libpng, which passes its
// output through appendBytes into a vector that already holds the leading byte. The first failure
// ends the program with code 1.
struct Seed
{
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    bool transparency;
};

// libpng hands back the vector registered by png_set_write_fn. Appending keeps the byte placed
// there beforehand in front of the PNG signature.
void appendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed because libpng would otherwise use its default flush, which treats the registered pointer
// as a FILE.
void flushNothing(png_structp)
{}

// The libpng calls, with no C++ object in this frame: a writer error leaves it by longjmp.
bool encode(png_structp png, png_infop info, const Seed& seed, std::vector<unsigned char>* out,
            png_bytep* rows, png_color* palette, png_byte* alphas)
{
    // The first pass returns zero and goes on; a libpng error in a later call jumps back here with
    // a nonzero value. It must therefore come before the calls it guards.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, 8, 8, seed.bitDepth, seed.colorType,
                 seed.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (seed.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, 16);
    if (seed.transparency) {
        // Images without a palette mark one sample value as transparent, here 1; for the 2-bit
        // grey seed that is one of four levels.
        png_color_16 key{};
        key.gray = 1;
        key.red = key.green = key.blue = 1;
        // A palette image takes alphas by index instead: entry 0 gets 128, entry 1 gets 0, and the
        // other fourteen stay opaque.
        if (seed.colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, info, alphas, 2, nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // The header, palette and transparency are written here, so they have to be set before this
    // call.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: PNGSeedWriter <folder>\n");
        return 1;
    }
    const Seed seeds[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, false},
        {"grey2_key", PNG_COLOR_TYPE_GRAY, 2, false, true},
        {"grey_alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
        {"palette_trns", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"rgb_interlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
        {"rgba16_interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false},
    };
    png_color palette[16] = {{200, 100, 50}, {10, 20, 30}, {255, 255, 255}};
    png_byte alphas[2] = {128, 0};
    // Eight rows of eight pixels at up to 8 bytes each, the size of a 16-bit RGBA pixel. Smaller
    // formats read only the start of each 64-byte row; 2-bit grey needs 2 bytes.
    std::vector<unsigned char> samples(8 * 8 * 8);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (unsigned char)(i * 37);
    std::vector<png_bytep> rows;
    for (int y = 0; y < 8; ++y)
        rows.push_back(samples.data() + y * 64);

    for (const Seed& seed : seeds) {
        std::vector<unsigned char> out{1};
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        const bool written = encode(png, info, seed, &out, rows.data(), palette, alphas);
        png_destroy_write_struct(&png, &info);
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        // A failed encoding leaves file null, so it takes the same error path as a file that can't
        // be opened.
        FILE* file = written ? std::fopen(path.c_str(), "wb") : nullptr;
        if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size()) {
            std::fprintf(stderr, "PNGSeedWriter: cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(file);
    }
    return 0;
}
