# How this project builds for Windows, said once.
#
# win32_api: what code that includes <windows.h> is compiled with: the wide
# (W) functions and types behind the plain names, as every string here is
# UTF-16 on Windows, and the header without its rarely used parts.
add_library(win32_api INTERFACE)
target_compile_definitions(win32_api INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)

# bindcalc_windows_program(<target>): an executable as it ships: on win32_api,
# and stripped in the optimised builds, which the size test measures (a
# symbol table is about a third of a 64 KiB program).
function(bindcalc_windows_program target)
  target_link_libraries(${target} PRIVATE win32_api)
  target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()

# bindcalc_manifest(<template> <output>): the program's manifest from its
# template (@VAR@ filled in), as it ships: without the comments, the line
# breaks and the indentation that are there for the template's readers. Each
# is a byte in the executable, and the loader reads none of them: 1,902 bytes
# of bindcalc's manifest are 1,239 without them, so its resource section
# takes one 512-byte block less.
function(bindcalc_manifest template output)
  get_filename_component(template ${template} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${template})
  file(READ ${template} xml)
  string(CONFIGURE "${xml}" xml @ONLY)
  # Comments first (one at a time: CMake's expressions match greedily), then
  # the white space between elements, then the line breaks inside a tag.
  string(FIND "${xml}" "<!--" at)
  while(at GREATER -1)
    string(SUBSTRING "${xml}" ${at} -1 rest)
    string(FIND "${rest}" "-->" end)
    if(end EQUAL -1)
      message(FATAL_ERROR "${template}: a comment that is never closed")
    endif()
    string(SUBSTRING "${xml}" 0 ${at} head)
    math(EXPR end "${end} + 3")
    string(SUBSTRING "${rest}" ${end} -1 rest)
    set(xml "${head}${rest}")
    string(FIND "${xml}" "<!--" at)
  endwhile()
  string(REGEX REPLACE ">[ \t\r\n]+<" "><" xml "${xml}")
  string(REGEX REPLACE "[ \t\r\n]+" " " xml "${xml}")
  string(STRIP "${xml}" xml)
  file(CONFIGURE OUTPUT ${output} CONTENT "${xml}" @ONLY)
endfunction()
