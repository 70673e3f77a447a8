# Run as a script: writes OUT, a C++ source that holds the bytes of IN.
if(NOT EXISTS "${IN}")
  message(FATAL_ERROR "EmbedFile: ${IN} does not exist")
endif()
# UNINDENT leaves out the spaces that begin a line, which the parser reads
# past and the page would download for nothing; every line break stays, so
# that a message names the same line.
if(UNINDENT)
  file(READ "${IN}" text)
  string(REGEX REPLACE "(^|\n) +" "\\1" text "${text}")
  string(HEX "${text}" hex)
else()
  file(READ "${IN}" hex HEX)
endif()
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUT}"
  "// Made by the build from ${NAME}; edit that file instead.\n"
  "#include \"forms/Design.h\"\n"
  "namespace { const char bytes[] = {${bytes} 0}; }\n"
  "extern const forms::TDesignText ${SYMBOL}{\"${NAME}\", {bytes, ${size}}};\n")
