# Translates a manual page by its PO file with po4a, complete or not at all:
# cmake -DPO4A=... -DSOURCE=page.6 -DPO=code.po -DSORTIE=page.6 -P manuel.cmake
# po4a says why it wrote nothing (the share translated, a PO file it cannot read):
# the failure says it too.
execute_process(COMMAND ${PO4A} -f man -M UTF-8 -L UTF-8 -k 100 -m ${SOURCE} -p ${PO} -l ${SORTIE}
                RESULT_VARIABLE statut OUTPUT_VARIABLE dit ERROR_VARIABLE dit)
string(REGEX REPLACE "po4a-translate is deprecated[^\n]*\n?" "" dit "${dit}")
if(NOT statut EQUAL 0 OR NOT EXISTS ${SORTIE})
    message(FATAL_ERROR "${PO} does not translate all of ${SOURCE}: ${dit}")
endif()
# po4a writes the date's hyphens as minus signs, which man reads as no date.
file(READ ${SORTIE} page)
string(REGEX MATCH "\n\\.TH [^\n]*" titre "${page}")
string(REPLACE "\\-" "-" date "${titre}")
string(REPLACE "${titre}" "${date}" page "${page}")
file(WRITE ${SORTIE} "${page}")
