# libFuzzer targets: clang's, so they are built with clang++ whatever
# compiles the rest, and only for the host. Debian ships the runtime in
# libclang-rt-<version>-dev.
option(BINDCALC_FUZZ "Build and briefly run the fuzz targets (needs clang++ with libFuzzer)" ON)
set(BINDCALC_FUZZ_OK FALSE)
if(BINDCALC_FUZZ AND NOT CMAKE_CROSSCOMPILING)
  find_program(BINDCALC_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
  if(BINDCALC_CLANGXX)
    set(probe ${CMAKE_BINARY_DIR}/fuzz-probe.cpp)
    file(WRITE ${probe} "#include <cstddef>\n#include <cstdint>\n"
         "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
    execute_process(COMMAND ${BINDCALC_CLANGXX} -fsanitize=fuzzer ${probe} -o ${CMAKE_BINARY_DIR}/fuzz-probe
                    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(BINDCALC_FUZZ_OK TRUE)
    endif()
  endif()
  if(NOT BINDCALC_FUZZ_OK)
    message(WARNING "fuzz targets skipped: clang++ with libFuzzer not found (Debian: clang and libclang-rt-14-dev)")
  endif()
endif()

# The flags of everything a fuzz target is made of: the libraries' code is
# instrumented for coverage (fuzzer-no-link), and only the target itself
# links libFuzzer's main.
set(BINDCALC_FUZZ_FLAGS -std=c++${CMAKE_CXX_STANDARD} -g -O1 ${BINDCALC_NO_EXCEPTIONS}
    -fno-sanitize-recover=all -I${PROJECT_SOURCE_DIR})
set(BINDCALC_FUZZ_LIB_DIR ${CMAKE_BINARY_DIR}/fuzz-libs)

# bindcalc_fuzz_library(<library> <archives variable>): the project's static
# <library>, built again by clang++ from its own source list as
# ${BINDCALC_FUZZ_LIB_DIR}/lib<library>.a, and before it the libraries it
# links, each once. Appends the archives to <archives variable>, the library
# first and what it needs after it, as the linker takes them.
function(bindcalc_fuzz_library lib out)
  # The caller's list, read before a call below can reuse its name here.
  set(archives_${lib} ${${out}})
  set(archive ${BINDCALC_FUZZ_LIB_DIR}/lib${lib}.a)
  get_target_property(deps ${lib} LINK_LIBRARIES)
  set(needed_${lib})
  foreach(dep IN LISTS deps)
    if(TARGET ${dep})
      bindcalc_fuzz_library(${dep} needed_${lib})
    endif()
  endforeach()
  set(needed ${needed_${lib}})
  set(archives ${archives_${lib}} ${archive} ${needed})
  if(NOT TARGET fuzz_lib_${lib})
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(sources ${lib} SOURCES)
    set(work ${BINDCALC_FUZZ_LIB_DIR}/${lib})
    set(abs_sources)
    set(objects)
    foreach(src IN LISTS sources)
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      list(APPEND abs_sources ${src})
      get_filename_component(stem ${src} NAME)
      list(APPEND objects ${work}/${stem}.o)
    endforeach()
    # Rebuilt when its headers change, or those of a library it links (whose
    # archive is then rebuilt first).
    file(GLOB headers ${dir}/*.h)
    # Each source compiled as the library's own build compiles it: with the
    # library's definitions and the file's own options (a file built for
    # wider instructions than the rest, say).
    get_target_property(definitions ${lib} COMPILE_DEFINITIONS)
    set(defines)
    foreach(definition IN LISTS definitions)
      if(definition)
        list(APPEND defines -D${definition})
      endif()
    endforeach()
    set(compile)
    foreach(src obj IN ZIP_LISTS abs_sources objects)
      get_source_file_property(options ${src} DIRECTORY ${dir} COMPILE_OPTIONS)
      if(NOT options)
        set(options)
      endif()
      list(APPEND compile COMMAND ${BINDCALC_CLANGXX} ${BINDCALC_FUZZ_FLAGS} ${defines} ${options}
           -fsanitize=fuzzer-no-link,address,undefined -c ${src} -o ${obj})
    endforeach()
    add_custom_command(
      OUTPUT ${archive}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
      ${compile}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
      COMMAND ${CMAKE_AR} qc ${archive} ${objects}
      DEPENDS ${abs_sources} ${headers} ${needed}
      COMMENT "Building ${lib} for the fuzz targets with clang++"
      VERBATIM)
    add_custom_target(fuzz_lib_${lib} DEPENDS ${archive})
    # The library's own build makes any source it generates (an embedded design).
    add_dependencies(fuzz_lib_${lib} ${lib})
    foreach(dep IN LISTS deps)
      if(TARGET fuzz_lib_${dep})
        add_dependencies(fuzz_lib_${lib} fuzz_lib_${dep})
      endif()
    endforeach()
  endif()
  list(REMOVE_DUPLICATES archives)
  set(${out} ${archives} PARENT_SCOPE)
endfunction()

# bindcalc_add_fuzz_target(<name> SOURCES <files...> LIBRARIES <libraries...>
#                          SEEDS <dir> MAX_LEN <bytes>)
# builds <name> in the current binary directory with libFuzzer, ASan and
# UBSan from SOURCES (the fuzzer's own code), linked with the project's
# LIBRARIES that it tests (see bindcalc_fuzz_library), and adds the test
# <name>, which fuzzes it for 15 s from the seeds; the inputs it finds go to
# the build tree's corpus, the seeds stay as they are.
function(bindcalc_add_fuzz_target name)
  if(NOT BINDCALC_FUZZ_OK)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SEEDS;MAX_LEN" "SOURCES;LIBRARIES")
  if(NOT arg_SOURCES OR NOT arg_LIBRARIES OR NOT arg_SEEDS OR NOT arg_MAX_LEN)
    message(FATAL_ERROR "bindcalc_add_fuzz_target(${name}): SOURCES, LIBRARIES, SEEDS and MAX_LEN are needed")
  endif()
  set(archives)
  foreach(lib IN LISTS arg_LIBRARIES)
    bindcalc_fuzz_library(${lib} archives)
  endforeach()
  set(exe ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${exe}
    COMMAND ${BINDCALC_CLANGXX} ${BINDCALC_FUZZ_FLAGS} -fsanitize=fuzzer,address,undefined
            ${arg_SOURCES} ${archives} -o ${exe}
    DEPENDS ${arg_SOURCES} ${archives}
    COMMENT "Building the fuzz target ${name} with clang++"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${exe})
  foreach(lib IN LISTS arg_LIBRARIES)
    add_dependencies(${name} fuzz_lib_${lib})
  endforeach()
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  add_test(NAME ${name}
           COMMAND ${exe} -max_total_time=15 -max_len=${arg_MAX_LEN} -print_final_stats=1
                   ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus ${arg_SEEDS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()
