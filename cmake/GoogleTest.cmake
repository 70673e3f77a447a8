# GoogleTest from the source Debian's googletest package ships, built with the
# same toolchain as the code under test (host or MinGW).
set(BINDCALC_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS ${BINDCALC_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest source not found at ${BINDCALC_GTEST_SOURCE}: "
                      "install the googletest package (scripts/deps.sh does)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ${WIN32} CACHE BOOL "" FORCE)
add_subdirectory(${BINDCALC_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# GCC 12's win32 thread model has no std::mutex or std::condition_variable,
# which GoogleTest's Windows build uses for one thing only: the notification
# that starts its helper threads. A Win32 event serves instead.
if(MINGW)
  target_compile_options(gtest PUBLIC -include ${CMAKE_CURRENT_LIST_DIR}/GTestMinGWNotification.h)
endif()
