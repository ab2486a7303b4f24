# The languages of LINGUAS, NIM_LANGUES, in its order. A language is its line
# there and its PO files, one a catalogue: the games' three, the pages', the
# packages', the documents' and the Windows release's. One that lacks any stops
# the configure here, every missing file named with the command that makes it,
# rather than a builder later on, or an output quietly without it.
set(NIM_LINGUAS ${PROJECT_SOURCE_DIR}/LINGUAS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${NIM_LINGUAS})
file(STRINGS ${NIM_LINGUAS} NIM_LANGUES REGEX "^[ \t]*[^ \t#]")
list(TRANSFORM NIM_LANGUES REPLACE "^[ \t]*([^ \t#]+).*$" "\\1")
# Each catalogue's template, after the language of its msgid, which needs no PO
# file there: French, but for the packages' texts, whose source is English (the
# desktop files' and metainfo's own), and which French translates too.
set(NIM_CATALOGUES fr:console/po/console.pot fr:multiheap/po/multiheap.pot
    fr:singleheap/po/singleheap.pot fr:console/web/po/page.pot en:paquet/po/paquet.pot
    fr:paquet/documents/po/documents.pot fr:paquet/windows/po/windows.pot)
set(manquants "")
foreach(code IN ITEMS fr LISTS NIM_LANGUES)
    foreach(catalogue IN LISTS NIM_CATALOGUES)
        string(REPLACE ":" ";" catalogue ${catalogue})
        list(GET catalogue 0 source)
        list(GET catalogue 1 pot)
        get_filename_component(dossier ${pot} DIRECTORY)
        set(po ${dossier}/${code}.po)
        if(NOT code STREQUAL source AND NOT EXISTS ${PROJECT_SOURCE_DIR}/${po})
            string(APPEND manquants "\n  ${po}: msginit --no-translator -l ${code} -i ${pot} -o ${po}")
        endif()
    endforeach()
endforeach()
if(manquants)
    message(FATAL_ERROR "LINGUAS lists languages that lack PO files: a language is its line in "
            "LINGUAS and a PO file in each catalogue. Make each missing one from the top of the "
            "tree, then translate it:${manquants}")
endif()
