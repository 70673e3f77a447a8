# bindcalc_embed_design(<target> <file> <symbol>): compiles <file> into <target>
# as a forms::TDesignText named <symbol>, so the program reads the design it
# was built with and nothing from disk. For the web it goes without the
# lines' indentation, which every visit of the page downloads; the tests that
# edit a copy of the design by its indented lines run on the other back ends.
set(BINDCALC_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

function(bindcalc_embed_design target file symbol)
  get_filename_component(abs ${file} ABSOLUTE)
  get_filename_component(name ${file} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DSYMBOL=${symbol} -DNAME=${name} -DUNINDENT=${EMSCRIPTEN}
            -P ${BINDCALC_EMBED_SCRIPT}
    DEPENDS ${abs} ${BINDCALC_EMBED_SCRIPT}
    COMMENT "Embedding ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
