// The bundle's own embedded resource archive (images and factory presets).
#pragma once

// Every product library links one archive made with
//     tarsis_resource_archive(<target> SYMBOL kResource FOLDER <folder>)
// which defines these; the symbols are hidden, so each bundle reads only its own archive.
extern const char kResource[];
extern const long kResource_size;
