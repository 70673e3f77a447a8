# bindcalc_npm_install(<target> <dir> <prefix> <file>): the target <target>
# installs into <prefix>/node_modules, with npm, exactly what the
# package-lock.json in <dir> names: npm checks each package's integrity hash
# before anything of it is installed, and runs none of their scripts. <file>
# is one file the install gives (under <prefix>), which is rebuilt whenever
# <dir>'s package.json or package-lock.json changes.
find_program(BINDCALC_NPM npm)
if(NOT BINDCALC_NPM)
  message(FATAL_ERROR "npm not found: the web build installs its pinned npm packages with it (run scripts/deps.sh web)")
endif()

function(bindcalc_npm_install target dir prefix file)
  set(lock ${dir}/package.json ${dir}/package-lock.json)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${prefix}
    COMMAND ${CMAKE_COMMAND} -E copy ${lock} ${prefix}
    COMMAND ${BINDCALC_NPM} ci --prefix ${prefix} --ignore-scripts --no-audit --no-fund
    COMMAND ${CMAKE_COMMAND} -E touch ${file}
    DEPENDS ${lock}
    COMMENT "Installing from npm at the versions and hashes of ${dir}/package-lock.json"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${file})
endfunction()
