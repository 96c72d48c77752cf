# What `cmake --install` lays out under the prefix, and the Debian package made from it (cpack).
#   lib/zentrel/   the program with its dictionary beside it, where it looks for it
#   bin/zentrel    a relative link to the program; the program resolves its own folder
#                  through the link, so it still finds its dictionary
#   games/zentrel  the same link where Debian's policy puts games
#   share/...      launcher, icons, save-file type, AppStream data, manual page, documents
# Tests, benchmarks and tools have no install rules and stay in the build tree.

install(TARGETS zentrel RUNTIME DESTINATION lib/zentrel)
install(FILES data/english.dict data/english.dict.copyright DESTINATION lib/zentrel)

# A link made in the build tree installs as a link, so DESTDIR and packaging need nothing special.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-bin)
file(CREATE_LINK ../lib/zentrel/zentrel ${CMAKE_BINARY_DIR}/install-bin/zentrel SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-bin/zentrel DESTINATION bin)
install(FILES ${CMAKE_BINARY_DIR}/install-bin/zentrel DESTINATION games)

set(ZENTREL_MAINTAINER "Norvane Design <feedback@norvane.example.com>")
set(ZENTREL_DEB_RELEASE 1)
add_subdirectory(desktop)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Norvane Design")
set(CPACK_PACKAGE_CONTACT "${ZENTREL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-finding game on a grid of letters")
set(CPACK_PACKAGE_DESCRIPTION
"Zentrel shows an 8 by 8 grid of random capital letters. The player spells
words by picking letters one at a time; a pick may not lie in the row or the
column of the previous one. Words of three or more letters that the
dictionary holds score points, fewer for every fresh grid asked for.
Games can be saved and taken up again later. The records keep every
player's best games, and a double-click on a word shows its meanings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ZENTREL_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZENTREL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://norvane.example.com/")
# dpkg-shlibdeps finds the libraries the program links; the SVG plug-ins that Qt loads at run
# time for every picture it cannot see, and the WordNet files that the word meanings come from.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, wordnet-base")
# The About box hands links and the feedback mail to the desktop through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
