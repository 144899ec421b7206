# Writes a compiled catalogue (a .mo file) as a C++ array, so that the desktop
# and the browser build carry the same bytes inside the program:
#   cmake -DMO=<file.mo> -DNAME=<identifier> -DOUT=<file.cpp> -P embed_catalogue.cmake
file(READ ${MO} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of 32 bytes, for a file a person can still open.
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.new
    "// Made by po/embed_catalogue.cmake from ${NAME}'s compiled catalogue.\n"
    "#include <cstddef>\n"
    "extern const unsigned char kCatalogue_${NAME}[];\n"
    "extern const std::size_t kCatalogueSize_${NAME};\n"
    "const unsigned char kCatalogue_${NAME}[] = {\n${bytes}\n};\n"
    "const std::size_t kCatalogueSize_${NAME} = ${size};\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
