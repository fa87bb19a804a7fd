// Fuzzes the Reactol's fingerprint file reader. Bit 0 of the first byte set: the rest is the file as
// it stands; clear: it is a list of the file's entries (EffectChunkFuzzing::packEntries), packed, so
// the fuzzer works past the zlib layer. The file is loaded as the target and as an overlay record.
#include "ReactolFuzzing.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string gPath;

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    EffectChunkFuzzing::useOwnHome("reactol-file-fuzz");
    gPath = std::string(std::getenv("HOME")) + "/Input.fingerprint";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::unique_ptr<Reactol::CFXReactol> effect = [] {
        auto made = std::make_unique<Reactol::CFXReactol>();
        made->setSampleRate(44100.0f);
        made->setBlockSize(64);
        made->clearCurrentFingerprint();
        made->getParameterProperty(Reactol::kFingerprintMix)->setValue(1.0f);
        return made;
    }();
    if (size == 0) {
        return 0;
    }
    std::vector<char> file = (data[0] & 1)
                                 ? std::vector<char>(data + 1, data + size)
                                 : EffectChunkFuzzing::packEntries(data, size, ReactolFuzz::kFileEntries,
                                                                   std::size(ReactolFuzz::kFileEntries));
    FILE* out = std::fopen(gPath.c_str(), "wb");
    ReactolFuzz::check(out != nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);

    effect->loadFingerprint(gPath.c_str());
    static auto overlay = std::make_unique<Reactol::fingerprint_t>();
    overlay->bandCount = (data[0] & 2) ? 16 : 0;
    Reactol::CFXReactol::static_load_fingerprint_from_file(overlay.get(), gPath.c_str());
    ReactolFuzz::checkFinite(*effect);
    return 0;
}
