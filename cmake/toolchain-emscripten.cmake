# WebAssembly for the browser, with the Emscripten found on PATH (Debian's
# emscripten package). Its own toolchain file does the work; this one finds it
# and gives every emcc run the environment it needs here.
find_program(BINDCALC_EMCC emcc REQUIRED)
get_filename_component(_emcc_real ${BINDCALC_EMCC} REALPATH)
get_filename_component(EMSCRIPTEN_ROOT_PATH ${_emcc_real} DIRECTORY)
set(_emscripten_toolchain ${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${_emscripten_toolchain})
  message(FATAL_ERROR "toolchain-emscripten.cmake: ${BINDCALC_EMCC} resolves to ${_emcc_real}, "
                      "but ${_emscripten_toolchain} does not exist")
endif()

# emcc is a Python program that runs node for its JavaScript passes: the
# python3 first on PATH may not be the system's, and node finds Debian's
# acorn only through NODE_PATH. Compiles and links get both, whatever shell
# runs the build; the configure step itself gets them here.
set(BINDCALC_EMSDK_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python that runs emcc")
set(BINDCALC_EMSCRIPTEN_NODE_PATH /usr/share/nodejs CACHE PATH "Where node finds the modules emcc needs (acorn)")
set(ENV{EMSDK_PYTHON} ${BINDCALC_EMSDK_PYTHON})
set(ENV{NODE_PATH} ${BINDCALC_EMSCRIPTEN_NODE_PATH})
set(_emcc_env ${CMAKE_COMMAND} -E env EMSDK_PYTHON=${BINDCALC_EMSDK_PYTHON} NODE_PATH=${BINDCALC_EMSCRIPTEN_NODE_PATH})
set(CMAKE_C_COMPILER_LAUNCHER ${_emcc_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${_emcc_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${_emcc_env})

include(${_emscripten_toolchain})

# Node runs the programs built for it: 3.1.6's loader would fetch() its .wasm
# by file name, which node's own fetch refuses, so node reads it from disk.
find_program(BINDCALC_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BINDCALC_NODE} --no-experimental-fetch CACHE STRING "" FORCE)

# Small over fast: the page's script is downloaded on every first visit.
# Hence -Oz over -Os, link-time optimisation (with Emscripten's LTO builds of
# its own libraries, which inline and drop across the libraries' seams) and
# no run-time type information, which no code here asks for.
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG" CACHE STRING "Flags for MinSizeRel builds")
set(CMAKE_CXX_FLAGS_INIT "-fno-rtti -flto")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-flto")
