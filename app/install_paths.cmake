# Run by `cmake --install` (so by `make install` and by cpack) after the other
# install rules: the installed files that name another installed path, written
# for the prefix being installed to. app/CMakeLists.txt sets its inputs:
#   velantra_desktop_template  the desktop entry, Exec=@VELANTRA_PROGRAM@
#   velantra_system_font       the font of the Debian package the game depends on
#   velantra_install_work      a build folder for the entry written
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# The menu entry names the program by its full path: /usr/games (or the
# prefix's games/) is not in every desktop session's PATH.
set(VELANTRA_PROGRAM "${prefix}/games/velantra")
set(entry "${velantra_install_work}/velantra.desktop")
configure_file("${velantra_desktop_template}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${prefix}/share/applications" TYPE FILE FILES "${entry}")

# The font is the system's copy, not a second one: a link relative to where the
# game's files go, as Debian wants links inside /usr, which also holds for any
# other prefix on the machine that has the font.
set(fonts "${prefix}/share/velantra/fonts")
file(RELATIVE_PATH target "${fonts}" "${velantra_system_font}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${fonts}")
file(CREATE_LINK "${target}" "$ENV{DESTDIR}${fonts}/arial.ttf" SYMBOLIC)
message(STATUS "Installing: $ENV{DESTDIR}${fonts}/arial.ttf -> ${target}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${fonts}/arial.ttf")
