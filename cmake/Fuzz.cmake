# libFuzzer targets, built by the fuzz preset alone: clang compiles every
# library there with coverage instrumentation (fuzzer-no-link) beside ASan
# and UBSan (BINDCALC_SANITIZE), and only the fuzz targets link libFuzzer's
# main. Included before the code's folders, so that its flags reach them all.
option(BINDCALC_LIBFUZZER "Build the fuzz targets with libFuzzer (clang; the fuzz preset)" OFF)
if(BINDCALC_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "BINDCALC_LIBFUZZER needs clang++ building for this machine, not "
                        "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER}: use the fuzz preset")
  endif()
  if(NOT BINDCALC_SANITIZE)
    message(FATAL_ERROR "BINDCALC_LIBFUZZER fuzzes under ASan and UBSan: set BINDCALC_SANITIZE too (the fuzz preset does)")
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
  #include <cstddef>
  #include <cstdint>
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] BINDCALC_HAS_LIBFUZZER)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT BINDCALC_HAS_LIBFUZZER)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} cannot link with -fsanitize=fuzzer: "
                        "libFuzzer is missing (Debian: libclang-rt-dev, scripts/deps.sh linux)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  # `cmake --build --preset fuzz` builds this alone: the fuzz targets and what
  # they link, not the programs and the other tests.
  add_custom_target(fuzz_targets)
endif()

# bindcalc_add_fuzz_target(<name> SOURCES <files...> LIBRARIES <libraries...>
#                          SEEDS <dir> MAX_LEN <bytes>)
# builds <name> from SOURCES (the fuzzer's own code) and the project's
# LIBRARIES that it tests, and adds the test <name>, labelled fuzz, which
# fuzzes it for 15 s from the seeds; the inputs it finds go to the build
# tree's corpus, the seeds stay as they are. Outside the fuzz preset it adds
# nothing.
function(bindcalc_add_fuzz_target name)
  if(NOT BINDCALC_LIBFUZZER)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SEEDS;MAX_LEN" "SOURCES;LIBRARIES")
  if(NOT arg_SOURCES OR NOT arg_LIBRARIES OR NOT arg_SEEDS OR NOT arg_MAX_LEN)
    message(FATAL_ERROR "bindcalc_add_fuzz_target(${name}): SOURCES, LIBRARIES, SEEDS and MAX_LEN are needed")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_targets ${name})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=15 -max_len=${arg_MAX_LEN} -print_final_stats=1
                   ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus ${arg_SEEDS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS fuzz)
endfunction()
