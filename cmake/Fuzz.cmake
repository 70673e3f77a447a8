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

# bindcalc_add_fuzz_target(<name> SOURCES <files...> DEPENDS <headers...>
#                          SEEDS <dir> MAX_LEN <bytes>)
# builds <name> in the current binary directory with libFuzzer, ASan and
# UBSan, and adds the test <name>, which fuzzes it for 15 s from the seeds;
# the inputs it finds go to the build tree's corpus, the seeds stay as they are.
function(bindcalc_add_fuzz_target name)
  if(NOT BINDCALC_FUZZ_OK)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SEEDS;MAX_LEN" "SOURCES;DEPENDS")
  if(NOT arg_SOURCES OR NOT arg_SEEDS OR NOT arg_MAX_LEN)
    message(FATAL_ERROR "bindcalc_add_fuzz_target(${name}): SOURCES, SEEDS and MAX_LEN are needed")
  endif()
  set(exe ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${exe}
    COMMAND ${BINDCALC_CLANGXX} -std=c++${CMAKE_CXX_STANDARD} -g -O1 ${BINDCALC_NO_EXCEPTIONS}
            -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I${PROJECT_SOURCE_DIR}
            ${arg_SOURCES} -o ${exe}
    DEPENDS ${arg_SOURCES} ${arg_DEPENDS}
    COMMENT "Building the fuzz target ${name} with clang++"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${exe})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  add_test(NAME ${name}
           COMMAND ${exe} -max_total_time=15 -max_len=${arg_MAX_LEN} -print_final_stats=1
                   ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus ${arg_SEEDS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()
