# The facts every download states about itself, set once here from the
# project() line: the version resources of both executables, the MSI, the
# .deb and the AppStream metainfo all read them.
set(BINDCALC_PUBLISHER "the bindcalc developers")
set(BINDCALC_COPYRIGHT "Copyright (c) 2026 ${BINDCALC_PUBLISHER}")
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
