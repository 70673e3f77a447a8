# The Linux programs are hardened as Debian hardens its own packages: the
# compiler and linker flags of dpkg-buildflags with every hardening feature
# on (stack protector, FORTIFY, full RELRO with BIND_NOW, PIE), as the
# release that builds them gives them, so that Debian 12 and 13 each get
# their own; and stack clash and control-flow protection on both (below).
# Only hardening: optimisation and debug information stay the build type's
# (-g -O2 are stripped), and the paths in the binaries are already mapped by
# our own -ffile-prefix-map (reproducible=-all). The sanitized builds are
# left alone: AddressSanitizer replaces the functions FORTIFY checks, and
# they are never shipped.
if(WIN32 OR EMSCRIPTEN OR BINDCALC_SANITIZE)
  return()
endif()
find_program(BINDCALC_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT BINDCALC_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "dpkg-buildflags not found: the Linux programs take their hardening flags from it "
                      "(Debian package dpkg-dev; scripts/deps.sh linux-release installs it)")
endif()
set(_flags_env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all" "DEB_CXXFLAGS_MAINT_STRIP=-g -O2")
foreach(_kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${_flags_env} ${BINDCALC_DPKG_BUILDFLAGS} --get ${_kind}
                  OUTPUT_VARIABLE _value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${_kind} failed (${_status})")
  endif()
  separate_arguments(BINDCALC_HARDENING_${_kind} UNIX_COMMAND "${_value}")
endforeach()
# Stack clash and control-flow protection come with Debian 13's flags but not
# with Debian 12's, which builds the published programs: each is added where
# the flags lack it and the compiler takes it.
include(CheckCXXCompilerFlag)
foreach(_flag -fstack-clash-protection -fcf-protection)
  if(NOT BINDCALC_HARDENING_CXXFLAGS MATCHES "(^|;)${_flag}(=|;|$)")
    string(MAKE_C_IDENTIFIER "BINDCALC_CXX_TAKES${_flag}" _takes)
    check_cxx_compiler_flag(${_flag} ${_takes})
    if(${_takes})
      list(APPEND BINDCALC_HARDENING_CXXFLAGS ${_flag})
    endif()
  endif()
endforeach()
add_compile_options(${BINDCALC_HARDENING_CPPFLAGS} ${BINDCALC_HARDENING_CXXFLAGS})
add_link_options(${BINDCALC_HARDENING_LDFLAGS})
message(STATUS "Hardening: ${BINDCALC_HARDENING_CPPFLAGS} ${BINDCALC_HARDENING_CXXFLAGS} ${BINDCALC_HARDENING_LDFLAGS}")
