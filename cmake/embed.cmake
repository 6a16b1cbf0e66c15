# Turns the authored content files (every .json under DIR) into a C++ source that holds them
# as the built-in default, each under its name relative to DIR.
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*.json)
list(SORT files)
set(arrays "")
set(entries "")
set(i 0)
foreach(name IN LISTS files)
  file(READ ${DIR}/${name} content HEX)
  string(LENGTH "${content}" hex_len)
  math(EXPR byte_len "${hex_len} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${content}")
  string(APPEND arrays "const unsigned char kFile${i}[] = {${bytes} 0};\n")
  string(APPEND entries "      {\"${name}\", {reinterpret_cast<const char*>(kFile${i}), ${byte_len}}},\n")
  math(EXPR i "${i} + 1")
endforeach()
file(WRITE ${OUT} "// Generated from the files under content/; do not edit.
#include \"content/BuiltInContent.h\"
namespace vg {
namespace {
${arrays}}  // namespace
std::span<const BuiltInContentFile> BuiltInContentFiles() {
  static const BuiltInContentFile files[] = {
${entries}  };
  return files;
}
}  // namespace vg
")
