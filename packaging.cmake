# `make package` (cpack -G DEB): a Debian package of the installed game. Its
# dependencies are read off the libraries the program links (dpkg-shlibdeps),
# plus the ones it opens at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velantra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Velantra developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gin rummy against the computer at five levels")
set(CPACK_PACKAGE_CONTACT "The Velantra developers <velantra@users.noreply.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package carries the program without its debugging symbols.
set(CPACK_STRIP_FILES ON)
# The rules page opens in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ten cards each, draw from the stock or take the discard, build sets and runs,\n and close the deal by knocking, by gin or by big gin.")

# The package's copyright file names both licences: ours for the code, and the
# font's own, which ships beside the font in share/velantra/fonts.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE velantra_license)
file(READ ${VELANTRA_FONT_LICENSE} velantra_font_license)
file(WRITE ${CMAKE_BINARY_DIR}/copyright
    "Velantra\n\nFiles: everything but share/velantra/fonts\nLicense: MIT\n\n"
    "${velantra_license}\n\n"
    "Files: share/velantra/fonts/arial.ttf (Liberation Sans, Debian package fonts-liberation)\n\n"
    "${velantra_font_license}")
if(VELANTRA_SDL)
    install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION share/doc/velantra)
endif()

include(CPack)
