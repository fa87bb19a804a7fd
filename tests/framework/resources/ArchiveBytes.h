// Test helpers that build "RESOURCE2" and older archives and damage them at known places.
#pragma once

#include "CResourceArchiveWriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ArchiveBytes {

using Bytes = std::vector<unsigned char>;
using Storage = Tarsis::ResourceArchive::CResourceArchiveWriter::Storage;

Bytes makeArchive(const std::vector<std::pair<std::string, Bytes>>& entries, Storage storage);

// Inflates the entry table, lets edit change it, deflates it again and rebuilds the archive
// around it (the data area moves with the table's new size).
Bytes editTable(const Bytes& archive, const std::function<void(Bytes& table)>& edit);

void put32(Bytes& bytes, size_t at, int32_t value);
int32_t get32(const Bytes& bytes, size_t at);

Bytes textBytes(const std::string& text);

struct OlderChunk
{
    std::string name;
    Bytes data;
};

// An archive of the older format holding the chunks, its block deflated when isPacked.
Bytes makeOlderArchive(const std::vector<OlderChunk>& chunks, bool isPacked);
// The unpacked block of chunks alone, for tests that damage it before encoding.
Bytes olderBlock(const std::vector<OlderChunk>& chunks);
Bytes encodeOlderArchive(const Bytes& block, bool isPacked, int32_t unpackedLength);

}   // namespace ArchiveBytes
