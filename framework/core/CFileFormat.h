// Base of the preset file class: whole-file reads and writes.
#pragma once

namespace Tarsis {

// No virtual destructor: instances are never deleted through this base. Main thread.
class CFileFormat
{
public:
    // Reads the whole file into a new buffer (freed with releaseBuffer); false and nothing
    // handed out when it cannot be read.
    virtual bool loadFromFile(const char* path, char** outBuffer, long& length);
    virtual bool saveToFile(const char* path, const char* data, long length);
    virtual const char* getFileExt() const { return ".none"; }
    virtual void releaseBuffer(char* buffer) { delete[] buffer; }
};

}   // namespace Tarsis
