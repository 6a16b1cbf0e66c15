# Turns the authored content file into a C++ source that holds it as the built-in default.
file(READ ${IN} content HEX)
string(LENGTH "${content}" hex_len)
math(EXPR byte_len "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
file(WRITE ${OUT} "// Generated from content/game.json; do not edit.\n#include <cstddef>\n#include <string_view>\nnamespace vg {\nstatic const unsigned char kBytes[] = {${bytes} 0};\nstd::string_view DefaultContentJson() { return {reinterpret_cast<const char*>(kBytes), ${byte_len}}; }\n}\n")
