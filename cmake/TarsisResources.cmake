# Embedding packed resource archives into libraries.
#
# tarsis_resource_archive(<target> SYMBOL <name> FOLDER <folder>… [MODE auto|raw|packed]
#                         [OBJECT] [DEPENDS <files or targets…>])
#
# At build time the packer (resources/packer) packs every file below the FOLDER folders (entry
# names relative to their folder; one name in two folders fails the build) into a
# "RESOURCE2" archive, and <target> becomes a static library that carries the archive as
#
#     extern const char <name>[];        // the archive bytes
#     extern const long <name>_size;     // their count
#
# declared in the generated header "<name>.h" on <target>'s include path. Link <target> into
# the library that reads the archive: the symbols are hidden, so every bundle finds its own
# archive, never another bundle's. MODE picks how entries are stored (auto: deflated when that
# is smaller, else raw and scrambled). When FOLDER is filled by other build steps, list their
# output files (or targets) in DEPENDS so the archive is packed after them, and again when
# they change. With OBJECT, <target> is an object library instead: its archive goes into whatever
# links it whatever the link order (a bundle's kResource, which the shell's library reads).
function(tarsis_resource_archive target)
  cmake_parse_arguments(ARG "OBJECT" "SYMBOL;MODE" "FOLDER;DEPENDS" ${ARGN})
  if(NOT ARG_SYMBOL OR NOT ARG_FOLDER)
    message(FATAL_ERROR "tarsis_resource_archive(${target}) needs SYMBOL and FOLDER")
  endif()
  if(NOT ARG_SYMBOL MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "tarsis_resource_archive(${target}): SYMBOL must be a C identifier")
  endif()
  if(NOT ARG_MODE)
    set(ARG_MODE auto)
  endif()
  set(folders)
  set(inputs)
  foreach(folder_argument IN LISTS ARG_FOLDER)
    get_filename_component(folder "${folder_argument}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${folder}/*")
    list(APPEND folders "${folder}")
    list(APPEND inputs ${found})
  endforeach()

  set(outdir "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(archive "${outdir}/${ARG_SYMBOL}.res")
  add_custom_command(OUTPUT "${archive}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${outdir}"
    COMMAND tarsis_resource_packer --mode ${ARG_MODE} ${folders} "${archive}"
    DEPENDS tarsis_resource_packer ${inputs} ${ARG_DEPENDS}
    COMMENT "Packing ${ARG_SYMBOL} for ${target}"
    VERBATIM)

  # The assembler pulls the archive in as it stands (.incbin); no byte array in C++ source.
  set(SYMBOL ${ARG_SYMBOL})
  string(REPLACE "\\" "\\\\\\\\" ARCHIVE_PATH "${archive}")
  string(REPLACE "\"" "\\\\\\\"" ARCHIVE_PATH "${ARCHIVE_PATH}")
  configure_file("${TARSIS_CMAKE_DIR}/ResourceArchive.cpp.in" "${outdir}/${ARG_SYMBOL}.cpp" @ONLY)
  configure_file("${TARSIS_CMAKE_DIR}/ResourceArchive.h.in" "${outdir}/${ARG_SYMBOL}.h" @ONLY)
  set_source_files_properties("${outdir}/${ARG_SYMBOL}.cpp" PROPERTIES OBJECT_DEPENDS "${archive}")

  if(ARG_OBJECT)
    add_library(${target} OBJECT "${outdir}/${ARG_SYMBOL}.cpp")
  else()
    add_library(${target} STATIC "${outdir}/${ARG_SYMBOL}.cpp")
  endif()
  target_include_directories(${target} PUBLIC "${outdir}")
  # Tests that read the packed archive itself find it here.
  set_target_properties(${target} PROPERTIES TARSIS_ARCHIVE_FILE "${archive}")
endfunction()
