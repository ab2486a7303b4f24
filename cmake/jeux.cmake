# NIM_JEUX, the games that ship, and the one place that names them: each is its
# folder at the top of the tree, named after it, with its sources, its catalogue
# (po/GAME.pot), its manual page (GAME.6), its menu entry and metainfo
# (org.nim_allumettes.GAME.desktop.in, .metainfo.xml.in), and its icons in
# paquet/icones (GAME.svg and what faire.py makes of it). The first one's drawing is
# the installer's and the site's. The build hands the list to every script, template
# and test that needs it, and writes it to jeux.txt in its folder, one a line.
set(NIM_JEUX multiheap singleheap)

# The documents' configuration for po4a (paquet/documents/po4a.cfg.in), each game's
# manual page in it, written to `sortie`: by the configure into the build's folder,
# and by the translators' check (traduction/langue.py --documents).
function(ecrire_po4a_cfg sortie)
    set(NIM_PO4A_MANUELS)
    foreach(jeu IN LISTS NIM_JEUX)
        string(APPEND NIM_PO4A_MANUELS "[type: man] ${jeu}/${jeu}.6 $lang:build/documents/$lang/${jeu}.6\n")
    endforeach()
    string(STRIP "${NIM_PO4A_MANUELS}" NIM_PO4A_MANUELS)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../paquet/documents/po4a.cfg.in ${sortie} @ONLY)
endfunction()

# cmake -P cmake/jeux.cmake: the list on standard output, one a line;
# cmake -DPO4A_CFG=FILE -P cmake/jeux.cmake: the documents' configuration in FILE.
if(CMAKE_SCRIPT_MODE_FILE)
    if(DEFINED PO4A_CFG)
        ecrire_po4a_cfg(${PO4A_CFG})
    else()
        foreach(jeu IN LISTS NIM_JEUX)
            execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${jeu})
        endforeach()
    endif()
    return()
endif()

list(JOIN NIM_JEUX "\n" jeux)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/jeux.txt CONTENT "${jeux}\n")
ecrire_po4a_cfg(${PROJECT_BINARY_DIR}/po4a.cfg)
