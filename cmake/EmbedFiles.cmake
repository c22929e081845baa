# Writes a C++ source that holds files as byte arrays, so that they are part of the
# program itself. Run in script mode:
#   cmake -DOUTPUT=<file.cpp> -DHEADER=<header to include> -DARRAY=<name> \
#         -DFILES=<path|path|...> -P EmbedFiles.cmake
# The source defines `const EmbeddedFile ARRAY[]` (name, bytes, size per file, in the
# order given) and `const size_t ARRAYCount`; the header declares EmbeddedFile.
string(REPLACE "|" ";" files "${FILES}")
set(body "")
set(table "")
set(index 0)
foreach(path IN LISTS files)
  get_filename_component(name "${path}" NAME)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  # 32 bytes to a line keeps the generated source readable by a compiler's
  # diagnostics and an editor alike.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n    " bytes "${bytes}")
  string(APPEND body "const unsigned char file${index}[] = {\n    ${bytes}0x00};\n")
  # The size leaves out the zero byte that closes every array.
  string(APPEND table "    {\"${name}\", file${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from the files it holds; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace\n{\n${body}} // namespace\n\n"
  "const EmbeddedFile ${ARRAY}[] = {\n${table}};\n"
  "const size_t ${ARRAY}Count = ${index};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
