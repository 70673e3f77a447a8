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
