# `make package` (cpack -G DEB): a Debian package of the installed game. Its
# dependencies are read off the libraries the program links (dpkg-shlibdeps),
# plus the ones it opens at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velantra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The Debian revision: packaging/changelog's latest entry must name the same.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR "The Velantra developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gin rummy against the computer at five levels")
set(CPACK_PACKAGE_CONTACT "The Velantra developers <velantra@users.noreply.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# Installed with DESTDIR, so the install rules see the package's own prefix
# (/usr) and not the folder cpack assembles it in: the desktop entry and the
# font's link name paths under /usr (app/install_paths.cmake).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font is the system's (share/velantra/fonts/arial.ttf links it); the
# libraries' dependencies are added to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${VELANTRA_FONT_PACKAGE})
# The package carries the program without its debugging symbols.
set(CPACK_STRIP_FILES ON)
# The rules page opens in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ten cards each, draw from the stock or take the discard, build sets and runs,\n and close the deal by knocking, by gin or by big gin.")

if(VELANTRA_SDL)
    # The package's copyright file: our licence, which also says where the font
    # and its licence come from.
    file(READ ${CMAKE_SOURCE_DIR}/LICENSE velantra_license)
    file(WRITE ${CMAKE_BINARY_DIR}/copyright "Velantra\n\n${velantra_license}")
    install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION share/doc/velantra)

    # The Debian changelog, whose latest entry is the package's version, and the
    # manual page; both compressed as Debian wants them (gzip -9n: no name, no
    # time stamp, so the same sources give the same bytes).
    set(changelog ${CMAKE_SOURCE_DIR}/packaging/changelog)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/LICENSE ${changelog})
    file(STRINGS ${changelog} changelog_top LIMIT_COUNT 1)
    set(package_version ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
    if(NOT changelog_top MATCHES "^velantra \\(${package_version}\\) ")
        message(FATAL_ERROR "packaging/changelog: the latest entry ('${changelog_top}') is not "
            "for version ${package_version}: add an entry for it")
    endif()
    set(doc ${CMAKE_BINARY_DIR}/packaging)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/velantra.6.in ${doc}/velantra.6 @ONLY)
    add_custom_command(
        OUTPUT ${doc}/changelog.Debian.gz ${doc}/velantra.6.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${changelog} ${doc}/changelog.Debian
        COMMAND gzip -9nkf ${doc}/changelog.Debian ${doc}/velantra.6
        DEPENDS ${changelog} ${doc}/velantra.6
        COMMENT "Compressing the changelog and the manual page"
        VERBATIM)
    # Built with the program, so whatever builds it can install it.
    add_custom_target(velantra_package_docs DEPENDS ${doc}/changelog.Debian.gz ${doc}/velantra.6.gz)
    add_dependencies(velantra velantra_package_docs)
    install(FILES ${doc}/changelog.Debian.gz DESTINATION share/doc/velantra)
    install(FILES ${doc}/velantra.6.gz DESTINATION share/man/man6)
endif()

include(CPack)
