# The scripted games of tests/fixtures that play outside the process, as
# tests/e2e/liste_fixtures.py lists them (ARGN: its options), into VARIABLE; FIXTURES
# names their folder. The glob only makes a new fixture configure again.
set(FIXTURES ${CMAKE_CURRENT_LIST_DIR}/fixtures)
function(lister_fixtures variable)
    set(liste ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/e2e/liste_fixtures.py)
    file(GLOB_RECURSE scripts CONFIGURE_DEPENDS ${FIXTURES}/*.entree)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FIXTURES}/au_hasard.txt ${liste}
                 ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/e2e/fixtures.py)
    execute_process(COMMAND ${NIM_PYTHON} ${liste} ${ARGN}
                    OUTPUT_VARIABLE cas OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" cas "${cas}")
    set(${variable} ${cas} PARENT_SCOPE)
endfunction()
