# The editors' bitmaps: drawn at build time by the generator in resources/images and packed into
# each bundle's archive, which holds exactly the images its editor names.
#
# An image is "Name.png" (the recipe's own frame size), "Name.png:WxH" (this bundle's frame size)
# or "Name.png=Recipe.png[:WxH]" (stored as Name.png, drawn by another recipe).
# `tarsis_image_generator --list` prints every recipe; resources/images/ImageRecipes.h tells how to add one.
#
# tarsis_images(<out_var> FOLDER <folder> IMAGES <image>…)
#   Writes the images into FOLDER (emptied first, so it holds nothing else) at build time and
#   sets out_var to the PNG files written, for DEPENDS of whatever packs them.
#
# tarsis_shell_images(<out_var> [HEIGHT <pixels>])
#   The images the editor shell names (wrapper, system page, generic editor), with a background
#   700 pixels wide and HEIGHT high (440 when not given) and a system page 88 pixels less.
#
# tarsis_bundle_resources(<product> IMAGES <image>… [FOLDERS <folder>…] [DEPENDS <files…>])
#   The bundle's archive kResource: the images, plus every file below FOLDERS (factory presets
#   under presets/, sounds; list the build steps that fill them in DEPENDS), linked into <product>.
#   Test programs that build the product's editor (or its plug-in instance) link <product>_resources.
#   A product's CMakeLists lists its editor's images in one place, for example:
#
#     tarsis_shell_images(shell_images HEIGHT 440)
#     tarsis_bundle_resources(QuarvoExample IMAGES ${shell_images} "HorizDip.png" "DialFilmstrip.png:48x48")

function(tarsis_images out_var)
  cmake_parse_arguments(ARG "" "FOLDER" "IMAGES" ${ARGN})
  if(NOT ARG_FOLDER OR NOT ARG_IMAGES)
    message(FATAL_ERROR "tarsis_images needs FOLDER and IMAGES")
  endif()
  set(outputs)
  foreach(image IN LISTS ARG_IMAGES)
    string(REGEX REPLACE "[=:].*$" "" name "${image}")
    list(APPEND outputs "${ARG_FOLDER}/${name}")
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${ARG_FOLDER}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ARG_FOLDER}"
    COMMAND tarsis_image_generator "${ARG_FOLDER}" ${ARG_IMAGES}
    DEPENDS tarsis_image_generator
    COMMENT "Drawing the images of ${ARG_FOLDER}"
    VERBATIM)
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

function(tarsis_shell_images out_var)
  cmake_parse_arguments(ARG "" "HEIGHT" "" ${ARGN})
  if(NOT ARG_HEIGHT)
    set(ARG_HEIGHT 440)
  endif()
  math(EXPR page_height "${ARG_HEIGHT} - 88")
  set(${out_var}
    "Background.png:700x${ARG_HEIGHT}" "Syspage.png:700x${page_height}"
    VU_Left.png VU_Right.png VU_Limiter_GR.png GainDialsFilmstrip.png
    BypassButton.png LimiterButton.png Zahnrad.png
    ArrowLeftBig.png ArrowRightBig.png ArrowDownBig.png
    ButtonUpdateCheck.png ButtonSupport.png
    NormalDial.png BigDial.png
    PARENT_SCOPE)
endfunction()

function(tarsis_bundle_resources product)
  cmake_parse_arguments(ARG "" "" "IMAGES;FOLDERS;DEPENDS" ${ARGN})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${product}-images)
  tarsis_images(images FOLDER ${folder} IMAGES ${ARG_IMAGES})
  tarsis_resource_archive(${product}_resources SYMBOL kResource FOLDER ${folder} ${ARG_FOLDERS} OBJECT
    DEPENDS ${images} ${ARG_DEPENDS})
  target_link_libraries(${product} PRIVATE ${product}_resources)
  set_property(GLOBAL APPEND PROPERTY TARSIS_BUNDLE_ARCHIVES "${product}=$<TARGET_PROPERTY:${product}_resources,TARSIS_ARCHIVE_FILE>")
endfunction()
