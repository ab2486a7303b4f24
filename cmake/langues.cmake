# The languages of LINGUAS, NIM_LANGUES, in its order, read by the tools' module
# (cmake/linguas.cmake): the list and its reader are read again when they change.
# A language is its line there and its PO files, one a catalogue: the games' (the
# shared one and each game's), the pages', the packages', the documents' and the
# Windows release's. One that lacks any stops the configure here, every missing
# file named with the command that makes it, rather than a builder later on, or an
# output quietly without it.
include(cmake/linguas.cmake)
set(NIM_LINGUAS ${PROJECT_SOURCE_DIR}/LINGUAS)
file(GLOB NIM_OUTILS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/outils/*.py)  # what its outputs depend on
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NIM_LINGUAS} ${NIM_OUTILS})
lire_linguas(${NIM_LINGUAS} NIM_LANGUES)
# Each catalogue's template. A listed language has a PO file beside each, English
# too beside the packages' texts, whose source it is (its PO file is its own words);
# French, the games' source, has one there alone, since those texts are English.
set(NIM_CATALOGUES console/po/console.pot)
foreach(jeu IN LISTS NIM_JEUX)
    list(APPEND NIM_CATALOGUES ${jeu}/po/${jeu}.pot)
endforeach()
list(APPEND NIM_CATALOGUES console/web/po/page.pot paquet/po/paquet.pot paquet/documents/po/documents.pot
     paquet/windows/po/windows.pot)
set(requis paquet/po/paquet.pot:fr)
foreach(code IN LISTS NIM_LANGUES)
    foreach(pot IN LISTS NIM_CATALOGUES)
        list(APPEND requis ${pot}:${code})
    endforeach()
endforeach()
set(manquants "")
foreach(paire IN LISTS requis)
    string(REPLACE ":" ";" paire ${paire})
    list(GET paire 0 pot)
    list(GET paire 1 code)
    get_filename_component(dossier ${pot} DIRECTORY)
    set(po ${dossier}/${code}.po)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${po})
        string(APPEND manquants "\n  ${po}: msginit --no-translator -l ${code} -i ${pot} -o ${po}")
    endif()
endforeach()
if(manquants)
    message(FATAL_ERROR "LINGUAS lists languages that lack PO files: a language is its line in "
            "LINGUAS and a PO file in each catalogue. Make each missing one from the top of the "
            "tree, then translate it:${manquants}")
endif()
