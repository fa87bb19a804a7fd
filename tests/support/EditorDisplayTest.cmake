# tarsis_editor_display_test(<name> SOURCES <files…> PRODUCT <product>)
#   A product's whole editor in the VST 3 test host, in a real X11 window: one test program with
#   EditorDisplayFixture.h, run as one CTest test under a private Xvfb server (77 = skipped without
#   xvfb-run). It knows the bundle as TARSIS_EDITOR_BUNDLE and TARSIS_EDITOR_LIBRARY; screenshots
#   go to TARSIS_TEST_BINARY_DIR. Nothing without the VST 3 test host or the X11 toolkit backend.
function(tarsis_editor_display_test name)
  cmake_parse_arguments(ARG "" "PRODUCT" "SOURCES" ${ARGN})
  if(NOT TARGET vst3_test_host OR NOT TARGET toolkit_x11)
    return()
  endif()
  set(x11_support ${PROJECT_SOURCE_DIR}/tests/gui/toolkit/platform/x11)
  add_executable(${name} ${ARG_SOURCES} ${x11_support}/X11TestSupport.cpp)
  target_include_directories(${name} PRIVATE ${x11_support} ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE vst3_test_host toolkit_x11 PkgConfig::X11 GTest::gtest_main
    Threads::Threads)
  add_dependencies(${name} ${ARG_PRODUCT})
  target_compile_definitions(${name} PRIVATE
    TARSIS_EDITOR_BUNDLE="$<TARGET_PROPERTY:${ARG_PRODUCT},BUNDLE_DIR>"
    TARSIS_EDITOR_LIBRARY="$<TARGET_FILE:${ARG_PRODUCT}>"
    TARSIS_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  set(home ${CMAKE_BINARY_DIR}/testhome/${name})
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/run-under-xvfb $<TARGET_FILE:${name}>)
  # xvfb-run -a can hand two servers started at once the same display number: one at a time.
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RESOURCE_LOCK xvfb
    ENVIRONMENT "HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_DESKTOP_DIR=${home}/Desktop")
endfunction()
