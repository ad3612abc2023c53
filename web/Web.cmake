# The browser build: the game compiled by emscripten, for size, into build/web/ (index.html, velkaro.js,
# velkaro.wasm, velkaro.data), finished by web/finish-page (icons, manifest, the service worker, .gz
# copies). Configured by the web preset against the libraries that scripts/build-web-deps builds;
# `make web` does both.

set(VELKARO_WEB_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page and its files go")

# The libraries are static only, and their packages name the targets so: give them the usual names.
foreach(lib SDL2::SDL2 SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer SDL2_image::SDL2_image)
  if(NOT TARGET ${lib})
    add_library(${lib} ALIAS ${lib}-static)
  endif()
endforeach()

# The routines' symmetric transfer needs tail calls; the engine's guards need real exceptions. Every
# browser that runs wasm tail calls also runs wasm exceptions.
add_compile_options(-mtail-call -fwasm-exceptions)
add_link_options(-mtail-call -fwasm-exceptions)
# Built for size: the page's download is what a player waits for, and the game's steps are far from
# taking a frame's time (the web preset is MinSizeRel, -Os; -Oz goes further, the linker's wasm-opt too).
add_compile_options(-Oz)
add_link_options(-Oz)
# The coroutine library here is still <experimental/coroutine> (engine/routine/Coroutine.h).
target_compile_options(velkaro_warnings INTERFACE -Wno-deprecated-experimental-coroutine)

# In the page the assets and the font are files of the preloaded package.
set(VELKARO_ASSET_DIR "/assets")
set(VELKARO_WEB_FONT "${CMAKE_BINARY_DIR}/font/NotoSansCJKsc-game.otf")
add_compile_definitions(VELKARO_FONT_FILE="/fonts/NotoSansCJKsc-game.otf")

file(GLOB_RECURSE VELKARO_WEB_TEXTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/assets/*.txt ${CMAKE_SOURCE_DIR}/po/*.po
  ${CMAKE_SOURCE_DIR}/framework/*.cpp ${CMAKE_SOURCE_DIR}/board/*.cpp ${CMAKE_SOURCE_DIR}/battle/*.cpp
  ${CMAKE_SOURCE_DIR}/progress/*.cpp ${CMAKE_SOURCE_DIR}/screens/*.cpp ${CMAKE_SOURCE_DIR}/ads/*.cpp
  ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/framework/*.h
  ${CMAKE_SOURCE_DIR}/board/*.h ${CMAKE_SOURCE_DIR}/battle/*.h ${CMAKE_SOURCE_DIR}/progress/*.h
  ${CMAKE_SOURCE_DIR}/screens/*.h ${CMAKE_SOURCE_DIR}/ads/*.h ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/engine/*.h)
file(GLOB_RECURSE VELKARO_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(
  OUTPUT ${VELKARO_WEB_FONT}
  COMMAND ${CMAKE_SOURCE_DIR}/web/font-subset ${CMAKE_SOURCE_DIR} ${VELKARO_WEB_FONT}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/font-subset ${VELKARO_WEB_TEXTS}
  COMMENT "Cutting the CJK font down to the game's characters")
add_custom_target(velkaro_web_font DEPENDS ${VELKARO_WEB_FONT})

# The page around the game: our shell, the script that runs before the game, and the package.
function(velkaro_web_page target)
  file(GLOB page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
  target_sources(${target} PRIVATE ${page_sources})
  add_dependencies(${target} velkaro_web_font)
  set(pre_js ${CMAKE_SOURCE_DIR}/web/pre.js)
  set(page_files ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/sw.js
      ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/manifest.en.webmanifest ${CMAKE_SOURCE_DIR}/web/finish-page ${CMAKE_SOURCE_DIR}/dist/icon.svg)
  set_target_properties(${target} PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${VELKARO_WEB_DIR}
    LINK_DEPENDS "${pre_js};${VELKARO_WEB_FONT};${VELKARO_WEB_ASSETS};${page_files}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -lidbfs.js
    # SDL's audio calls these from its own script, where the linker does not see it.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-audio-functions.txt
    "SHELL:--pre-js ${pre_js}"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/*.md"
    "SHELL:--preload-file ${VELKARO_WEB_FONT}@/fonts/NotoSansCJKsc-game.otf")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${VELKARO_WEB_DIR}/index.html
    COMMAND ${CMAKE_SOURCE_DIR}/web/finish-page ${VELKARO_WEB_DIR}
    VERBATIM)
  # The licences the page links to: the summary and the full texts beside it.
  configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${VELKARO_WEB_DIR}/LICENSE.txt COPYONLY)
  file(GLOB licence_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSES/*.txt)
  foreach(text ${licence_texts})
    get_filename_component(name ${text} NAME)
    configure_file(${text} ${VELKARO_WEB_DIR}/LICENSES/${name} COPYONLY)
  endforeach()
endfunction()
