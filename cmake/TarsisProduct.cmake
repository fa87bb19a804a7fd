# Product libraries: one MODULE library per product, laid out as a VST 3 bundle
# and carrying the entry points of every format adapter.

set(TARSIS_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/TarsisExports.map)
set(TARSIS_VST3_SCAN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../tests/hosts/vst3/ardour/ardour-vst3-scan.sh)
set(TARSIS_VST2_SCAN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../tests/hosts/vst2/ardour-vst-scan.sh)

# tarsis_adapter(<name> DIRS <folders…> [PUBLIC_INCLUDES <dirs…>] [LINK <targets…>])
# A format adapter: an OBJECT library, so its entry points always reach the
# product library (a static archive would drop objects nothing refers to).
# Every adapter declared this way is linked into every product.
function(tarsis_adapter name)
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC_INCLUDES;LINK" ${ARGN})
  tarsis_library(${name} TYPE OBJECT DIRS ${ARG_DIRS} PUBLIC_INCLUDES ${ARG_PUBLIC_INCLUDES} LINK ${ARG_LINK})
  set_property(GLOBAL APPEND PROPERTY TARSIS_ADAPTERS ${name})
endfunction()

# tarsis_product(<Name> [TEST] SOURCES <files or globs…> [LINK <targets…>]
#                [VST3_SCAN_EXPECT <attributes…>] [VST2_SCAN_EXPECT <attributes…>])
# Builds <Name>.so at ${CMAKE_BINARY_DIR}/bundles/<Name>.vst3/Contents/x86_64-linux/
# (TEST: under test-bundles/ instead, which scripts/build-bundles does not install),
# with every adapter, linked with --no-undefined and exporting only the format
# entry points (TarsisExports.map). The target's BUNDLE_DIR property holds the
# bundle folder for tests. Every product also gets a test that runs Ardour's VST 3
# scanner on its bundle (skipped without Ardour; not registered in the sanitizer build,
# whose libraries a host cannot load), and one of Ardour's VST 2 scanner on its library; the
# *_SCAN_EXPECT attributes must appear in the scanner's cache entry (a side-chain input, say).
function(tarsis_product name)
  cmake_parse_arguments(ARG "TEST" "" "SOURCES;LINK;VST3_SCAN_EXPECT;VST2_SCAN_EXPECT" ${ARGN})
  set(sources)
  foreach(pattern IN LISTS ARG_SOURCES)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    list(APPEND sources ${found})
  endforeach()
  get_property(adapters GLOBAL PROPERTY TARSIS_ADAPTERS)
  if(ARG_TEST)
    set(bundle ${CMAKE_BINARY_DIR}/test-bundles/${name}.vst3)
  else()
    set(bundle ${CMAKE_BINARY_DIR}/bundles/${name}.vst3)
  endif()
  add_library(${name} MODULE ${sources})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${bundle}/Contents/x86_64-linux
    LINK_DEPENDS ${TARSIS_EXPORTS_MAP}
    BUNDLE_DIR ${bundle})
  target_link_libraries(${name} PRIVATE ${adapters} ${ARG_LINK})
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--version-script=${TARSIS_EXPORTS_MAP})
  if(NOT TARSIS_SANITIZE)
    add_test(NAME ArdourVst3Scan.${name} COMMAND ${TARSIS_VST3_SCAN_SCRIPT} ${bundle} ${ARG_VST3_SCAN_EXPECT})
    set_tests_properties(ArdourVst3Scan.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
    add_test(NAME ArdourVst2Scan.${name} COMMAND ${TARSIS_VST2_SCAN_SCRIPT} $<TARGET_FILE:${name}>
      ${ARG_VST2_SCAN_EXPECT})
    set_tests_properties(ArdourVst2Scan.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
  endif()
  # The Audio Unit entry is named after the product (framework/adapters/au).
  if(COMMAND tarsis_au_entry)
    tarsis_au_entry(${name} ${name})
  endif()
endfunction()
