# Installing and packaging: the programs in bin/, their data in share/morvane/ (the client and
# the server find it from their own location, so an install can be moved), a menu entry and an
# icon; CPack builds a .deb that declares the Debian packages the programs load at run time.
include(GNUInstallDirs)

set(MORVANE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/morvane)

install(TARGETS morvane morvane-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/app/gfx.dat ${CMAKE_BINARY_DIR}/app/gfx2.dat
        DESTINATION ${MORVANE_DATA_DESTINATION})
install(DIRECTORY ${CMAKE_BINARY_DIR}/app/mfx ${CMAKE_BINARY_DIR}/app/sfx
        DESTINATION ${MORVANE_DATA_DESTINATION})
# What the dev server reads at run time; the tables the programs compile in stay behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/maps
        DESTINATION ${MORVANE_DATA_DESTINATION}/content FILES_MATCHING PATTERN "*.tmj")
install(FILES ${PROJECT_SOURCE_DIR}/content/news.txt ${PROJECT_SOURCE_DIR}/content/monsters.tsv
              ${PROJECT_SOURCE_DIR}/content/starting_items.tsv
              ${PROJECT_SOURCE_DIR}/content/equipment.tsv ${PROJECT_SOURCE_DIR}/content/shops.tsv
              ${PROJECT_SOURCE_DIR}/content/recipes.tsv
              ${PROJECT_SOURCE_DIR}/content/skill_masters.tsv
              ${PROJECT_SOURCE_DIR}/content/chests.tsv ${PROJECT_SOURCE_DIR}/content/quests.json
        DESTINATION ${MORVANE_DATA_DESTINATION}/content)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/morvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/icons/morvane.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "tile-based online role-playing game: the client and a small game server")
set(CPACK_PACKAGE_DESCRIPTION
    "Morvane is a 2D online role-playing game seen from above at an angle. This package holds\n\
the client (morvane), its pictures, music and sounds, and the dev game server\n\
(morvane-server) with a town, fields and a mine to play alone or with friends.")
set(CPACK_PACKAGE_CONTACT "Morvane developers <morvane@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# What the programs load (scripts/check-package.sh compares this with their NEEDED entries):
# the C and C++ run-times, SDL2 and SDL2_mixer (client), LZO (both), SQLite and libsodium
# (server), and the General MIDI sound font the music plays through. FreeType, zlib and the
# typefaces only make the art at build time.
set(_morvane_depends
    "libc6, libstdc++6, libgcc-s1, libsdl2-2.0-0, libsdl2-mixer-2.0-0, liblzo2-2"
    "libsqlite3-0, libsodium23, timgm6mb-soundfont")
if(MORVANE_SANITIZE)
  list(APPEND _morvane_depends "libasan8, libubsan1")
endif()
list(JOIN _morvane_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
