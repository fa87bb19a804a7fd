// The bundle's own embedded resource archive (images and factory presets).
#pragma once

// Every product library links one archive made with
//     tarsis_bundle_resources(<product> IMAGES ... [FOLDERS ...])   (cmake/TarsisImages.cmake)
// which defines these; the symbols are hidden, so each bundle reads only its own archive.
extern const char kResource[];
extern const long kResource_size;

// The resource access keeps one current archive per bundle, a global without a lock of its own;
// instances whose editors or preset interfaces open it on different threads take turns through
// this lock. Recursive; held from opening the archive to closing it, never on the audio thread.
void lockBundleArchive();
void unlockBundleArchive();
