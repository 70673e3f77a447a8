# The facts every download states about itself, set here and nowhere else:
# the version comes from the project() line, the rest is below. The version
# blocks and manifests of both executables, bindcalc-cli --version, the ZIP
# and the MSI (windows.py reads facts.json), the .deb, the desktop entry and
# the AppStream metainfo are all generated from them.
set(BINDCALC_NAME ${PROJECT_NAME})
# The program's name in English, where a menu or a version block shows it.
set(BINDCALC_DISPLAY_NAME "${PROJECT_DESCRIPTION}")
# Its own title, in Chinese: the window's caption (ui/Unit1.dfm's Caption,
# which design_tests holds to this), the Start-menu shortcut, the menu entry
# in a Chinese session.
set(BINDCALC_TITLE "绑定属性计算")
# What the program does, in a line: the menu entry's and the Start-menu
# shortcut's tooltip.
set(BINDCALC_COMMENT "Shows the binding value of the restrictions ticked")
set(BINDCALC_COMMENT_ZH_CN "显示所勾选限制的绑定值")
set(BINDCALC_PUBLISHER "the bindcalc developers")
# The same holder in Chinese, for the texts written in Chinese: a copyright
# line says its holder in the line's own language.
set(BINDCALC_PUBLISHER_ZH_CN "bindcalc 开发者")
set(BINDCALC_COPYRIGHT_YEAR 2026)
set(BINDCALC_COPYRIGHT "Copyright (c) ${BINDCALC_COPYRIGHT_YEAR} ${BINDCALC_PUBLISHER}")
set(BINDCALC_COPYRIGHT_ZH_CN "版权所有 (C) ${BINDCALC_COPYRIGHT_YEAR} ${BINDCALC_PUBLISHER_ZH_CN}")
# Every bindcalc MSI carries this UpgradeCode, so that a newer one replaces
# an older one. It is also the namespace of the MSI's other codes, which are
# name-based UUIDs under it (windows.py): one version always gets the same ones.
set(BINDCALC_MSI_UPGRADE_CODE "5b0f3c7e-93f4-4f1e-9d1a-6a1c2b7d4e10")
# The Windows versions both manifests say the programs were written for:
# Id, then the versions it stands for.
set(BINDCALC_SUPPORTED_OS
  "e2011457-1546-43c5-a5fe-008deee3d3f0|Vista, Server 2008"
  "35138b9a-5d96-4fbd-8e2d-a2440225f93a|7, Server 2008 R2"
  "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38|8, Server 2012"
  "1f676c76-80e1-4239-95bb-83d0f6d0da78|8.1, Server 2012 R2"
  "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a|10, 11, Server 2016 and later")
# The project has no public home and no mail address yet, and the packages
# name none that does not exist: without these the .deb has no Homepage and
# no address for its maintainer, and the AppStream metainfo no home page,
# screenshot or update contact. Set them when the project has them.
set(BINDCALC_HOMEPAGE "" CACHE STRING "The project's web page, https://...; none yet")
set(BINDCALC_CONTACT_ADDRESS "" CACHE STRING "The mail address of the .deb's maintainer; none yet")
# A tree configured when these were placeholders keeps them in its cache,
# and its packages would name them: a domain kept for examples is no
# address anyone reaches.
foreach(_fact BINDCALC_HOMEPAGE BINDCALC_CONTACT_ADDRESS)
  if(${_fact} MATCHES "(^|[./@])example\\.(com|net|org)($|[/:])")
    message(FATAL_ERROR "packaging/Version.cmake: ${_fact} is \"${${_fact}}\", an example domain, which this "
                        "tree's cache has kept: configure it again with --fresh, or give the real address")
  endif()
endforeach()
set(BINDCALC_CONTACT "${BINDCALC_PUBLISHER}")
if(BINDCALC_CONTACT_ADDRESS)
  string(APPEND BINDCALC_CONTACT " <${BINDCALC_CONTACT_ADDRESS}>")
endif()
# The AppStream component id, which a software centre keeps for good once a
# release has it (another needs <replaces>). A reverse-DNS id would claim a
# domain, and the project has none: it is the program's own name, which the
# package, the command, the .desktop file and the Wayland app id already
# are. When the project has a domain, the id becomes its reverse DNS, with
# this one in <replaces>.
set(BINDCALC_APP_ID "bindcalc")
# The commit the tree holds, its time and id: from git in a checkout
# (BINDCALC_COMMIT_FROM git), else from packaging/source-commit, which git
# archive fills in with them ("1766620800 3f2a...") in a source archive
# (archive), which has no .git and may well lie inside some other checkout.
# Times written into packages are the commit's, so a rebuild matches: they
# are SOURCE_DATE_EPOCH, set for the rest of the configuration (CMake's
# string(TIMESTAMP) reads it) unless the caller set it. facts.json carries
# these to scripts/release.sh, which looks up none of them itself.
set(BINDCALC_COMMIT "")
set(BINDCALC_COMMIT_TIME "")
set(BINDCALC_COMMIT_FROM "")
set(bindcalc_commit_line "")
if(EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND git log -1 "--format=%ct %H" WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE bindcalc_commit_line OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  set(BINDCALC_COMMIT_FROM git)
endif()
if(NOT bindcalc_commit_line MATCHES "^[0-9]+ [0-9a-f]+$")
  file(READ ${PROJECT_SOURCE_DIR}/packaging/source-commit bindcalc_commit_line)
  set(BINDCALC_COMMIT_FROM archive)
endif()
if(bindcalc_commit_line MATCHES "^([0-9]+) ([0-9a-f]+)")
  set(BINDCALC_COMMIT_TIME ${CMAKE_MATCH_1})
  set(BINDCALC_COMMIT ${CMAKE_MATCH_2})
else()
  set(BINDCALC_COMMIT_FROM "")
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(BINDCALC_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  if(NOT BINDCALC_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${BINDCALC_SOURCE_DATE_EPOCH}', not a number of seconds")
  endif()
elseif(BINDCALC_COMMIT_TIME)
  set(BINDCALC_SOURCE_DATE_EPOCH ${BINDCALC_COMMIT_TIME})
  set(ENV{SOURCE_DATE_EPOCH} ${BINDCALC_SOURCE_DATE_EPOCH})
else()
  message(FATAL_ERROR "No commit time for the files' dates: ${PROJECT_SOURCE_DIR} is neither a git checkout "
                      "with a commit (is git installed? scripts/deps.sh installs it for every build) nor unpacked from a source "
                      "archive (packaging/source-commit), and SOURCE_DATE_EPOCH is not set")
endif()
set(BINDCALC_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Version.h.in ${BINDCALC_GENERATED_DIR}/Version.h @ONLY)
# The same facts for the scripts that pack and check the downloads, as JSON
# strings written as they stand.
foreach(fact NAME DISPLAY_NAME TITLE COMMENT_ZH_CN PUBLISHER PUBLISHER_ZH_CN COPYRIGHT COPYRIGHT_ZH_CN MSI_UPGRADE_CODE
             APP_ID HOMEPAGE CONTACT_ADDRESS)
  if(BINDCALC_${fact} MATCHES "[\"\\]")
    message(FATAL_ERROR "packaging/Version.cmake: BINDCALC_${fact} may hold no \" or \\ (facts.json writes it as it stands)")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/facts.json.in ${BINDCALC_GENERATED_DIR}/facts.json @ONLY)

# The manifests' <compatibility> element, from the list above: each
# manifest.in places it as @BINDCALC_MANIFEST_COMPATIBILITY@.
set(BINDCALC_MANIFEST_COMPATIBILITY "  <!-- Written for every Windows from Vista to 11 (XP reads no such list), so
       none of them runs it with the behaviour kept for older programs. -->
  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">
    <application>")
foreach(os IN LISTS BINDCALC_SUPPORTED_OS)
  string(REPLACE "|" ";" os "${os}")
  list(GET os 0 id)
  list(GET os 1 versions)
  string(APPEND BINDCALC_MANIFEST_COMPATIBILITY "\n      <supportedOS Id=\"{${id}}\"/><!-- ${versions} -->")
endforeach()
string(APPEND BINDCALC_MANIFEST_COMPATIBILITY "\n    </application>\n  </compatibility>")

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
