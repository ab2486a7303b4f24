# Translates a manual page by its PO file with po4a, complete or not at all:
# cmake -DPO4A=... -DSOURCE=page.6 -DPO=code.po -DSORTIE=page.6 -P manuel.cmake
include(${CMAKE_CURRENT_LIST_DIR}/po4a.cmake)
po4a_traduire(${PO4A} man ${SOURCE} ${PO} ${SORTIE})
# po4a writes the date's hyphens as minus signs, which man reads as no date.
file(READ ${SORTIE} page)
string(REGEX MATCH "\n\\.TH [^\n]*" titre "${page}")
string(REPLACE "\\-" "-" date "${titre}")
string(REPLACE "${titre}" "${date}" page "${page}")
file(WRITE ${SORTIE} "${page}")
