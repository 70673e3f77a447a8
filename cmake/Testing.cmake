# bindcalc_add_test(<name> COMMAND <cmd> [args...] [other add_test arguments]):
# adds a test that, in a Windows build, runs under this run's Wine prefix and
# display (the `wine` fixture made by tests/wine).
function(bindcalc_add_test name)
  add_test(NAME ${name} ${ARGN})
  if(CMAKE_CROSSCOMPILING AND WIN32)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
