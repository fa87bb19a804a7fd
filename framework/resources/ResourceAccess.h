// The bundle's access to its embedded resource archives, one archive open at a time.
#pragma once

// Usage, on the main thread or in load-time initialisation: open an archive, take and give
// back the entries needed, close it again at once:
//
//     SetResourcePtr(kResource, kResource_size);
//     unsigned long size = 0;
//     if (char* bytes = GetResource("Background.png", size)) { ...; closeResource(bytes); }
//     FreeResources();
//
// The current archive is a global of the bundle without a lock.

// Opens data as the current archive. Data whose first 8 bytes are "RESOURCE" is read in place
// (it must stay valid until FreeResources); any other data is copied and read as an older
// archive. Close the previous archive first.
void SetResourcePtr(const char* data, long size);

// The unpacked bytes of the named entry and their size, or null (size 0) when name is null, no
// archive is open or the entry is missing or damaged. From a "RESOURCE2" archive the bytes
// are a copy to give back with closeResource; from an older archive they live in the store.
char* GetResource(const char* name, unsigned long& size);

// Gives back a copy from GetResource; anything else is ignored.
void closeResource(const char* resource);

// Closes the current archives and frees every copy not yet given back.
void FreeResources();

// The entry count of the open archive; -1 when none is open.
int GetNumberOfResources();

// The name of entry index; null when index is out of range or no archive is open.
const char* GetResourceName(int index);
