# libFuzzer targets for the readers of stored data (built only with -DTARSIS_FUZZ=ON and clang).
#
# tarsis_fuzz_target(<name> SOURCES <files…> LINK <targets…> [INSTRUMENT <libraries…>]
#                    [SEED_COMMAND <command and arguments…>])
# Builds <name> as a libFuzzer program and lists it in the build tree's fuzz-targets.txt, which
# tests/fuzz/run-fuzz reads. INSTRUMENT gives coverage feedback from inside those libraries.
# SEED_COMMAND (generator expressions allowed) is run with the target's empty corpus folder as
# its last argument to write sound starting inputs; the fuzz-seeds target builds what it needs.
function(tarsis_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;INSTRUMENT;SEED_COMMAND;SEED_DEPENDS" ${ARGN})
  if(NOT TARSIS_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  foreach(library IN LISTS ARG_INSTRUMENT)
    target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  if(NOT TARGET fuzz-all)
    add_custom_target(fuzz-all)
  endif()
  add_dependencies(fuzz-all ${name})
  if(ARG_SEED_DEPENDS)
    add_dependencies(fuzz-all ${ARG_SEED_DEPENDS})
  endif()
  list(JOIN ARG_SEED_COMMAND "\t" seed)
  set_property(GLOBAL APPEND PROPERTY TARSIS_FUZZ_LINES "${name}\t$<TARGET_FILE:${name}>\t${seed}")
endfunction()

# tarsis_chunk_fuzz_target(<Name> LINK <targets…> [INSTRUMENT <libraries…>])
# The fuzz target <Name>ChunkFuzz (fuzz/<Name>ChunkFuzz.cpp) of a product's effect chunk reader, seeded
# by <Name>ChunkSeedWriter (fuzz/<Name>ChunkSeedWriter.cpp, linked with the same targets), which
# writes the chunk of an edited effect; both find the shared fuzzing helpers (tests/fuzz). INSTRUMENT
# defaults to the first LINK target.
function(tarsis_chunk_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "LINK;INSTRUMENT" ${ARGN})
  if(NOT TARSIS_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  if(NOT ARG_INSTRUMENT)
    list(GET ARG_LINK 0 ARG_INSTRUMENT)
  endif()
  set(writer ${name}ChunkSeedWriter)
  add_executable(${writer} fuzz/${writer}.cpp)
  target_link_libraries(${writer} PRIVATE ${ARG_LINK})
  tarsis_fuzz_target(${name}ChunkFuzz SOURCES fuzz/${name}ChunkFuzz.cpp LINK ${ARG_LINK} INSTRUMENT ${ARG_INSTRUMENT}
    SEED_COMMAND $<TARGET_FILE:${writer}> SEED_DEPENDS ${writer})
  target_include_directories(${writer} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz)
  target_include_directories(${name}ChunkFuzz PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz)
endfunction()

# Writes fuzz-targets.txt: one line per target, tab-separated: name, program, seed command.
# Called once, after every folder has been added.
function(tarsis_write_fuzz_manifest)
  if(NOT TARSIS_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  get_property(lines GLOBAL PROPERTY TARSIS_FUZZ_LINES)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz-targets.txt CONTENT "${text}\n")
endfunction()
