# The facts every download states about itself, set once here from the
# project() line: the version resources of both executables, the MSI, the
# .deb and the AppStream metainfo all read them.
set(BINDCALC_PUBLISHER "the bindcalc developers")
set(BINDCALC_COPYRIGHT "Copyright (c) 2026 ${BINDCALC_PUBLISHER}")
# The project has no public home yet: set these when it has one.
set(BINDCALC_HOMEPAGE "https://bindcalc.example.org" CACHE STRING "The project's web page")
set(BINDCALC_CONTACT "the bindcalc developers <bindcalc@example.org>" CACHE STRING "Maintainer of the .deb")
set(BINDCALC_APP_ID "org.example.bindcalc" CACHE STRING "AppStream component id (reverse DNS of the home page)")
# Times written into packages: the last commit's, so a rebuild matches. From
# SOURCE_DATE_EPOCH when set (CMake's string(TIMESTAMP) reads it too), else
# from git in a checkout, else from packaging/source-commit, which git archive
# fills in with the commit's time and id ("1766620800 3f2a...") in a source
# archive.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(BINDCALC_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(BINDCALC_SOURCE_DATE_EPOCH "")
  if(EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE BINDCALC_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT BINDCALC_SOURCE_DATE_EPOCH)
    file(READ ${PROJECT_SOURCE_DIR}/packaging/source-commit source_commit)
    if(source_commit MATCHES "^([0-9]+) [0-9a-f]+")
      set(BINDCALC_SOURCE_DATE_EPOCH ${CMAKE_MATCH_1})
    endif()
  endif()
  if(NOT BINDCALC_SOURCE_DATE_EPOCH)
    message(FATAL_ERROR "No commit time for the files' dates: ${PROJECT_SOURCE_DIR} is neither a git checkout "
                        "with a commit (is git installed? scripts/deps.sh installs it for every build) nor unpacked from a source "
                        "archive (packaging/source-commit), and SOURCE_DATE_EPOCH is not set")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${BINDCALC_SOURCE_DATE_EPOCH})
endif()
set(BINDCALC_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${BINDCALC_GENERATED_DIR}/Version.h @ONLY)

# bindcalc_version_resource(<target> <rc file> [<files the script includes>...]):
# compiles a resource script that includes VersionInfo.rc into a Windows target.
function(bindcalc_version_resource target rc)
  get_filename_component(rc ${rc} ABSOLUTE)
  set(depends ${BINDCALC_GENERATED_DIR}/Version.h ${PROJECT_SOURCE_DIR}/packaging/VersionInfo.rc)
  foreach(f IN LISTS ARGN)
    get_filename_component(f ${f} ABSOLUTE)
    list(APPEND depends ${f})
  endforeach()
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${BINDCALC_GENERATED_DIR} ${PROJECT_SOURCE_DIR}/packaging)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
