# A document translated by its PO file with po4a, complete or not at all:
# po4a_traduire(PO4A GENRE SOURCE PO SORTIE), GENRE po4a's format (man, text).
# po4a writes nothing, and says why, when the PO file translates less than all of
# the document or cannot be read: the failure shows what it said.
function(po4a_traduire po4a genre source po sortie)
    file(REMOVE ${sortie})
    execute_process(COMMAND ${po4a} -f ${genre} -M UTF-8 -L UTF-8 -k 100 -m ${source} -p ${po} -l ${sortie}
                    RESULT_VARIABLE statut OUTPUT_VARIABLE dit ERROR_VARIABLE dit)
    string(REGEX REPLACE "po4a-translate is deprecated[^\n]*\n?" "" dit "${dit}")
    if(NOT statut EQUAL 0 OR NOT EXISTS ${sortie})
        message(FATAL_ERROR "${po} does not translate all of ${source}: ${dit}")
    endif()
endfunction()
