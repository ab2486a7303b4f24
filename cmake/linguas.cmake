# The codes of a list of languages (a LINGUAS file) into VARIABLE, in its order,
# as outils.linguas reads it, the tree's one reader of the list; a faulty line
# stops CMake with its file and number. NIM_PYTHON runs Python with the tools'
# module on its path (the top CMakeLists.txt sets it).
#
# Run as a script, `cmake -DPython3_EXECUTABLE=PYTHON -DLINGUAS=FILE -P
# cmake/linguas.cmake`, it prints the codes one a line, as the build reads them.
function(lire_linguas fichier variable)
    execute_process(COMMAND ${NIM_PYTHON} -m outils langues ${fichier}
                    OUTPUT_VARIABLE codes ERROR_VARIABLE faute RESULT_VARIABLE statut
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(NOT statut EQUAL 0)
        message(FATAL_ERROR "the list of languages: ${faute}")
    endif()
    string(REPLACE "\n" ";" codes "${codes}")
    set(${variable} ${codes} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    get_filename_component(racine ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
    set(NIM_PYTHON ${CMAKE_COMMAND} -E env PYTHONPATH=${racine} ${Python3_EXECUTABLE})
    lire_linguas(${LINGUAS} codes)
    foreach(code IN LISTS codes)
        message(NOTICE ${code})
    endforeach()
endif()
