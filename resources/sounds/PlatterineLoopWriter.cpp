// Build-time tool: writes the record simulator's twelve loops as WAVE files into the two folders
// that are packed into the Platterine bundle's sound archives.
//
//   platterine_loop_writer <folder of the first archive> <folder of the second archive>
//
// Each folder gets a "Sounds" folder with its loops. The output depends only on the recipes: the
// same sources give the same bytes.
#include "LoopRecipes.h"
#include "WaveFileWriter.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: platterine_loop_writer <first archive folder> <second archive folder>\n");
        return 2;
    }
    for (const PlatterineLoops::LoopFile& file : PlatterineLoops::loopFiles()) {
        const std::filesystem::path path =
            std::filesystem::path(argv[file.isFirstArchive ? 1 : 2]) / file.name;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error || !PlatterineLoops::writeFile(path.string(), PlatterineLoops::waveFileOf(file.make()))) {
            std::fprintf(stderr, "platterine_loop_writer: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
