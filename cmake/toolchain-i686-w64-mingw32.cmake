# 32-bit Windows from Debian's MinGW-w64 (i686, win32 threads: no winpthread DLL).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(_triple i686-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${_triple}-g++-win32 ${_triple}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${_triple}-gcc-win32 ${_triple}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_triple}-windres REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Small, and hardened as far as this toolchain goes: stack canaries; ASLR and
# DEP (with .reloc kept for ASLR to use); no SEH handlers, since GCC's i686
# exceptions unwind with DWARF tables; a static C and C++ runtime so that only
# Windows' own DLLs are imported. The program narrows the DLL search path itself at start.
# No link time in the PE header: a commit always links to the same bytes.
set(CMAKE_CXX_FLAGS_INIT "-fstack-protector-strong -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "Flags for Release builds: small rather than fast")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections -Wl,--dynamicbase -Wl,--nxcompat -Wl,--no-seh -Wl,--no-insert-timestamp")
# The oldest Windows the programs run on is XP SP3 (5.1): the headers declare
# nothing newer, and the PE header's OS and subsystem versions say 5.1.
string(APPEND CMAKE_CXX_FLAGS_INIT " -D_WIN32_WINNT=0x0501 -DWINVER=0x0501")
# What libstdc++'s headers must be told so that GCC 12 and 14 build alike: mingw-libstdcxx.h.
string(APPEND CMAKE_CXX_FLAGS_INIT " -include ${CMAKE_CURRENT_LIST_DIR}/mingw-libstdcxx.h")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--major-os-version,5,--minor-os-version,1,--major-subsystem-version,5,--minor-subsystem-version,1")
