# Build helpers shared by every subsystem, product and test folder.

include(GoogleTest)

# Adds each listed folder that holds a CMakeLists.txt.
function(tarsis_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Adds every direct sub-folder that holds a CMakeLists.txt, in name order.
function(tarsis_add_all_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tarsis_library(<name> [TYPE STATIC|OBJECT] DIRS <folders…> [EXCLUDE <regex>]
#                [PUBLIC_INCLUDES <dirs…>] [LINK <targets…>] [PRIVATE_LINK <targets…>])
# Collects every .cpp/.c below DIRS (relative to the calling folder) into one
# position-independent library. A folder with no sources yet still gives a target.
function(tarsis_library name)
  cmake_parse_arguments(ARG "" "TYPE;EXCLUDE" "DIRS;PUBLIC_INCLUDES;LINK;PRIVATE_LINK" ${ARGN})
  if(NOT ARG_TYPE)
    set(ARG_TYPE STATIC)
  endif()
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} ${ARG_TYPE} ${sources})
  if(ARG_PUBLIC_INCLUDES)
    target_include_directories(${name} PUBLIC ${ARG_PUBLIC_INCLUDES})
  endif()
  if(ARG_LINK)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  endif()
  if(ARG_PRIVATE_LINK)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINK})
  endif()
endfunction()

# tarsis_vectorise(<targets…>)
# Compiles signal-processing libraries so that GCC vectorises their loops on any x86_64: -O3 turns
# on the vectoriser's full cost model (plain -O2 vectorises only loops that need no checks), and
# C math without errno and traps lets it take square roots and selects into vector code. Neither
# changes a single result: no reassociation, no contraction into fused multiply-adds. Vector
# routines that matter most carry their own AVX2 clones (platform/ipp/IppSimd.h); no -march, as
# the bundles run on users' machines. Debug builds keep their own optimisation level.
function(tarsis_vectorise)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3> -fno-math-errno -fno-trapping-math)
  endforeach()
endfunction()

# tarsis_test(<name> SOURCES <files or globs…> LINK <targets…> [PREFIX <text>])
# One GoogleTest executable. Every test runs with HOME and the XDG folders
# pointed into the build tree, so no test touches the real home folder. PREFIX
# goes in front of each test's name, for a second program built from the same tests.
function(tarsis_test name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;LINK" ${ARGN})
  set(sources)
  foreach(pattern IN LISTS ARG_SOURCES)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    list(APPEND sources ${found})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE TARSIS_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                             TARSIS_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  gtest_discover_tests(${name}
    TEST_PREFIX "${ARG_PREFIX}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_DESKTOP_DIR=${home}/Desktop")
endfunction()

# tarsis_bench(<name> SOURCES <files…> LINK <targets…>)
function(tarsis_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  if(NOT TARSIS_BENCH)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} benchmark::benchmark_main)
endfunction()

# tarsis_product_programs(<TEST|BENCH> <suffix> SOURCES <files…>)
# One test or benchmark program per product (each product folder's plugins/<folder>/<Name>Identity.cpp):
# <folder>_<suffix>, built from the sources (relative to the calling folder) and the product's
# identity, linked with the product's library and its bundle's resources. Test names start "<Name>.".
function(tarsis_product_programs kind suffix)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  file(GLOB identities CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/plugins/*/*Identity.cpp)
  foreach(identity IN LISTS identities)
    get_filename_component(folder ${identity} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    get_filename_component(name ${identity} NAME)
    string(REPLACE "Identity.cpp" "" name ${name})
    set(target ${folder}_${suffix})
    if(kind STREQUAL "TEST")
      tarsis_test(${target} SOURCES ${ARG_SOURCES} LINK ${folder} Quarvo${name}_resources PREFIX "${name}.")
    else()
      list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
      tarsis_bench(${target} SOURCES ${sources} LINK ${folder} Quarvo${name}_resources)
    endif()
    if(TARGET ${target})
      target_sources(${target} PRIVATE ${identity})
      target_compile_definitions(${target} PRIVATE TARSIS_PRODUCT_NAME="${name}")
    endif()
  endforeach()
endfunction()

set(TARSIS_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
include(TarsisResources)
include(TarsisImages)
include(TarsisProduct)
include(TarsisFuzz)
