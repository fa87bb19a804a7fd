// Build-time tool: packs every file below one or more folders into one "RESOURCE2" archive.
//
//   tarsis_resource_packer [--mode auto|raw|packed] <folder>... <archive>
//
// Entry names are the files' paths relative to their folder, with "/" between components, in
// byte order so that the same folders always give the same archive; a name found in two folders
// is an error. Files and folders whose names start with "." are left out. The archive is written to a
// temporary file first and renamed into place, so a failed run never leaves a half archive for the build to
// embed.
#include "CResourceArchiveWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using Tarsis::ResourceArchive::CResourceArchiveWriter;

namespace {

int fail(const std::string& message)
{
    std::fprintf(stderr, "tarsis_resource_packer: %s\n", message.c_str());
    return 1;
}

bool isHidden(const fs::path& relative)
{
    for (const fs::path& component : relative)
        if (component.native().starts_with("."))
            return true;
    return false;
}

bool readFile(const fs::path& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFileAtomically(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    const fs::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())))
            return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

}   // namespace

int main(int argc, char** argv)
{
    CResourceArchiveWriter::Storage storage = CResourceArchiveWriter::Storage::kAuto;
    std::vector<std::string> positional;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--mode" && index + 1 < argc) {
            const std::string mode = argv[++index];
            if (mode == "auto")
                storage = CResourceArchiveWriter::Storage::kAuto;
            else if (mode == "raw")
                storage = CResourceArchiveWriter::Storage::kRaw;
            else if (mode == "packed")
                storage = CResourceArchiveWriter::Storage::kPacked;
            else
                return fail("unknown mode " + mode);
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() < 2)
        return fail("usage: tarsis_resource_packer [--mode auto|raw|packed] <folder>... <archive>");

    // Entry name -> the folder it comes from.
    std::map<std::string, fs::path> entries;
    for (size_t index = 0; index + 1 < positional.size(); ++index) {
        const fs::path folder = positional[index];
        std::error_code error;
        if (!fs::is_directory(folder, error))
            return fail("not a folder: " + folder.string());
        for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const fs::path relative = it->path().lexically_relative(folder);
            if (isHidden(relative)) {
                if (it->is_directory())
                    it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file())
                continue;
            const std::string name = relative.generic_string();
            if (!entries.emplace(name, folder).second)
                return fail(name + " is in " + entries[name].string() + " and in " + folder.string());
        }
        if (error)
            return fail("cannot list " + folder.string() + ": " + error.message());
    }

    CResourceArchiveWriter writer(storage);
    for (const auto& [name, folder] : entries) {
        std::vector<unsigned char> bytes;
        if (!readFile(folder / name, bytes))
            return fail("cannot read " + (folder / name).string());
        if (!writer.add(name, bytes))
            return fail("cannot store " + name + " (name of 256 bytes or more, or archive too large)");
    }
    const std::vector<unsigned char> archive = writer.finish();
    if (archive.empty())
        return fail("cannot pack the entry table");
    if (!writeFileAtomically(positional.back(), archive))
        return fail("cannot write " + positional.back());
    return 0;
}
