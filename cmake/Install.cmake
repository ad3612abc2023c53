# What `cmake --install` lays out, and the Debian package that `make package` (CPack) wraps around it.
# The game alone: the authoring tools and the tests are not installed.
#
#   games/velkaro                                the program
#   share/velkaro/                               its data: the assets, the font (fonts/) and the window's
#                                                icon (icon.svg), found as ../share/velkaro beside games/
#   share/applications/<id>.desktop              the desktop entry
#   share/icons/hicolor/scalable/apps/<id>.svg   the icon, from tools/art
#   share/icons/hicolor/256x256/apps/<id>.png    the same, drawn by svg-png at build time
#   share/metainfo/<id>.metainfo.xml             AppStream: what software centres show
#   share/man/man6/velkaro.6.gz                  the manual page
#   share/man/zh_CN/man6/velkaro.6.gz            the same in Chinese
#   share/doc/velkaro/copyright, changelog.gz    the licences (machine-readable) and CHANGELOG.md
#   share/lintian/overrides/velkaro              lintian's notes on the game's data, each explained
set(VELKARO_APP_ID org.velkaro.Velkaro)
set(VELKARO_HOMEPAGE "" CACHE STRING
    "The game's web page, with the AppStream screenshots under screenshots/ there; none when empty")
set(VELKARO_CONTACT "The Velkaro developers <velkaro-developers@users.noreply.invalid>" CACHE STRING
    "The package's maintainer and the changelog's author")

set(dist_out ${CMAKE_BINARY_DIR}/dist)
# The homepage and the screenshots under it, only when there is a homepage.
set(VELKARO_METAINFO_WEB "")
if(VELKARO_HOMEPAGE)
  configure_file(dist/metainfo-web.xml.in ${dist_out}/metainfo-web.xml @ONLY)
  file(READ ${dist_out}/metainfo-web.xml VELKARO_METAINFO_WEB)
endif()
configure_file(dist/velkaro.desktop.in ${dist_out}/${VELKARO_APP_ID}.desktop @ONLY)
configure_file(dist/metainfo.xml.in ${dist_out}/${VELKARO_APP_ID}.metainfo.xml @ONLY)
configure_file(dist/velkaro.6.in ${dist_out}/velkaro.6 @ONLY)
configure_file(dist/velkaro.zh_CN.6.in ${dist_out}/zh_CN/velkaro.6 @ONLY)

# The PNG icon is drawn from the committed SVG at build time by the game's own SVG reader, so the two
# never drift apart and no rasterizer beyond the game's libraries is needed.
add_custom_command(OUTPUT ${dist_out}/${VELKARO_APP_ID}.png
  COMMAND svg-png ${CMAKE_SOURCE_DIR}/dist/icon.svg ${dist_out}/${VELKARO_APP_ID}.png 256
  DEPENDS svg-png ${CMAKE_SOURCE_DIR}/dist/icon.svg
  COMMENT "Drawing the 256 px icon")
# Debian ships manual pages compressed, without a time stamp (gzip -n), so the package builds the same twice.
add_custom_command(OUTPUT ${dist_out}/velkaro.6.gz
  COMMAND gzip -9 -n -c ${dist_out}/velkaro.6 > ${dist_out}/velkaro.6.gz
  DEPENDS ${dist_out}/velkaro.6
  COMMENT "Compressing the manual page")
add_custom_command(OUTPUT ${dist_out}/zh_CN/velkaro.6.gz
  COMMAND gzip -9 -n -c ${dist_out}/zh_CN/velkaro.6 > ${dist_out}/zh_CN/velkaro.6.gz
  DEPENDS ${dist_out}/zh_CN/velkaro.6
  COMMENT "Compressing the Chinese manual page")
set(package_docs ${CMAKE_SOURCE_DIR}/cmake/package-docs)
add_custom_command(OUTPUT ${dist_out}/copyright
  COMMAND ${package_docs} copyright ${CMAKE_SOURCE_DIR}/dist/copyright.in ${CMAKE_SOURCE_DIR}/LICENSES
          ${VELKARO_CONTACT} ${dist_out}/copyright
  DEPENDS ${package_docs} ${CMAKE_SOURCE_DIR}/dist/copyright.in ${CMAKE_SOURCE_DIR}/LICENSES/CC-BY-SA-4.0.txt
          ${CMAKE_SOURCE_DIR}/LICENSES/OFL-1.1.txt
  COMMENT "Writing the package's copyright file" VERBATIM)
add_custom_command(OUTPUT ${dist_out}/changelog.gz
  COMMAND ${package_docs} changelog ${CMAKE_SOURCE_DIR}/CHANGELOG.md velkaro ${VELKARO_CONTACT}
          ${dist_out}/changelog.gz
  DEPENDS ${package_docs} ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  COMMENT "Writing the package's changelog" VERBATIM)
add_custom_target(velkaro_dist ALL DEPENDS ${dist_out}/${VELKARO_APP_ID}.png ${dist_out}/velkaro.6.gz
                  ${dist_out}/copyright ${dist_out}/changelog.gz ${dist_out}/zh_CN/velkaro.6.gz)
target_link_libraries(svg-png PRIVATE SDL2_image::SDL2_image SDL2::SDL2)

install(TARGETS velkaro RUNTIME DESTINATION ${VELKARO_INSTALL_BINDIR})
# An optimised build is installed stripped of its symbols and of the compiler's notes (.comment), as
# Debian's own packages are.
install(CODE "
  if(\"$<CONFIG>\" MATCHES \"^(Release|MinSizeRel)$\")
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VELKARO_INSTALL_BINDIR}/velkaro\")
  endif()")
# The import tool's manifest (what it wrote from the workbook) stays in the source tree: the game never reads it.
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velkaro PATTERN "*.md" EXCLUDE
        PATTERN "import-manifest.txt" EXCLUDE)
install(FILES ${VELKARO_FONT} DESTINATION ${CMAKE_INSTALL_DATADIR}/velkaro/fonts)
install(FILES dist/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/velkaro)
install(FILES ${dist_out}/${VELKARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${VELKARO_APP_ID}.svg)
install(FILES ${dist_out}/${VELKARO_APP_ID}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${dist_out}/${VELKARO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${dist_out}/velkaro.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${dist_out}/zh_CN/velkaro.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/zh_CN/man6)
install(FILES ${dist_out}/copyright ${dist_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velkaro)
# What lintian says of the package's data that is meant so, each with its reason.
install(FILES dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME velkaro)

# The .deb. Its library dependencies are read from the program by dpkg-shlibdeps (the runtime packages:
# libsdl2-2.0-0, libbox2d2, libstdc++6, libc6, libgcc-s1); the game's font is its own (share/velkaro/fonts).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkaro)
set(CPACK_PACKAGE_VENDOR "The Velkaro developers")
set(CPACK_PACKAGE_CONTACT ${VELKARO_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block puzzle joined to a boss fight")
set(CPACK_PACKAGE_DESCRIPTION "Pieces of seven shapes fall on a board of 15 rows by 10 columns; every row you
complete turns into ten soldiers who run at the boss beside the board. The boss
hits back with one of eleven attacks; beat it and the next one waits. The
game speaks Chinese and English.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(VELKARO_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELKARO_HOMEPAGE})
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2_ttf, SDL2_mixer and SDL2_image are loaded at run time, so the package names them (the others come
# from the program's links).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-ttf-2.0-0 (>= 2.20), libsdl2-mixer-2.0-0 (>= 2.6), libsdl2-image-2.0-0 (>= 2.6)")
include(CPack)
