# The Windows release, made by CPack: a portable zip and an NSIS installer, each
# with the games (NIM_JEUX), a read-me a language in CR LF and the licence. Each game
# carries a version resource. Their texts in every language come from the
# release's catalogue (paquet/windows/po) and, for the read-me, from the
# documents' (paquet/documents/po), whose French source is paquet/LISEZMOI.txt.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(NIM_TEXTES_WINDOWS ${CMAKE_CURRENT_BINARY_DIR}/textes-windows)
file(GLOB catalogue_windows ${PROJECT_SOURCE_DIR}/paquet/windows/po/*.po*)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${catalogue_windows}
             ${NIM_LINGUAS} ${PROJECT_SOURCE_DIR}/paquet/windows/textes.py ${NIM_OUTILS})
execute_process(COMMAND ${NIM_PYTHON} ${PROJECT_SOURCE_DIR}/paquet/windows/textes.py
                        ${NIM_LINGUAS} ${PROJECT_SOURCE_DIR}/paquet/windows/po
                        ${PROJECT_VERSION} ${NIM_TEXTES_WINDOWS} ${NIM_JEUX}
                RESULT_VARIABLE statut ERROR_VARIABLE fautes)
if(NOT statut EQUAL 0)
    message(FATAL_ERROR "the Windows release's catalogue:\n${fautes}")
endif()
include(${NIM_TEXTES_WINDOWS}/lisezmoi.cmake)

# The icon and version resource of a game.
function(ressource_version jeu)
    set(JEU ${jeu})
    set(BLOCS ${NIM_TEXTES_WINDOWS}/${jeu}.rc.inc)
    set(ICONE ${PROJECT_SOURCE_DIR}/paquet/icones/${jeu}.ico)
    set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${jeu}_version.rc APPEND PROPERTY
                 OBJECT_DEPENDS ${ICONE} ${BLOCS})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${jeu}_version.rc @ONLY)
    target_sources(${jeu} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${jeu}_version.rc)
endfunction()

foreach(jeu IN LISTS NIM_JEUX)
    ressource_version(${jeu})
endforeach()

# Texts as a Windows editor reads them: CR LF line ends, and a byte order mark
# before any letter beyond ASCII, which an older Notepad would take for its code page.
function(texte_windows source cible)
    file(READ ${source} contenu)
    string(REPLACE "\n" "\r\n" contenu "${contenu}")
    if(NOT contenu MATCHES "^[\t\r\n -~]*$")
        string(ASCII 239 187 191 marque)
        string(PREPEND contenu "${marque}")
    endif()
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${cible} "${contenu}")
endfunction()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/paquet/LISEZMOI.txt ${PROJECT_SOURCE_DIR}/LICENSE)
texte_windows(${PROJECT_SOURCE_DIR}/LICENSE LICENSE)
# The read-me: the French source, and each language's from its PO file by po4a.
find_program(NIM_PO4A_TRADUIRE po4a-translate REQUIRED)
include(cmake/po4a.cmake)
set(lisezmoi)
foreach(code IN LISTS NIM_LANGUES_WINDOWS)
    set(source ${PROJECT_SOURCE_DIR}/paquet/LISEZMOI.txt)
    if(NOT code STREQUAL fr)
        set(po ${PROJECT_SOURCE_DIR}/paquet/documents/po/${code}.po)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${po})
        set(traduit ${CMAKE_CURRENT_BINARY_DIR}/documents/${code}/LISEZMOI.txt)
        po4a_traduire(${NIM_PO4A_TRADUIRE} text ${source} ${po} ${traduit})
        set(source ${traduit})
    endif()
    texte_windows(${source} ${NIM_LISEZMOI_${code}})
    list(APPEND lisezmoi ${CMAKE_CURRENT_BINARY_DIR}/${NIM_LISEZMOI_${code}})
endforeach()

install(TARGETS ${NIM_JEUX} RUNTIME DESTINATION .)
install(FILES ${lisezmoi} ${CMAKE_CURRENT_BINARY_DIR}/LICENSE
        DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Les contributeurs de ${PROJECT_NAME}")
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Nim en console")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE)
set(CPACK_NSIS_DISPLAY_NAME "Nim en console")
# The installer's and uninstaller's icon, and the uninstall entry's, the first game's.
set(CPACK_NIM_LANGUES_NSH ${NIM_TEXTES_WINDOWS}/langues.nsh)
list(GET NIM_JEUX 0 premier)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/paquet/icones/${premier}.ico)
set(CPACK_NIM_JEU_ICONE ${premier}.exe)
# Each game's lines of the installer's script (cmake/NSIS.template.in): the check
# that it is not running, and its shortcut, which opens it in a console window, with
# its name and description from the catalogue (LIEN_GAME, DESCRIPTION_GAME).
set(ouverts)
set(raccourcis)
foreach(jeu IN LISTS NIM_JEUX)
    string(TOUPPER ${jeu} JEU)
    list(APPEND ouverts "    StrCpy $2 \"${jeu}.exe\"\n    Call \${un}essayer\n    StrCmp $0 \"\" 0 fin")
    list(APPEND raccourcis "    CreateShortCut \"\${MENU}\\$(LIEN_${JEU}).lnk\" \"$INSTDIR\\${jeu}.exe\" \"\" \
\"$INSTDIR\\${jeu}.exe\" 0 SW_SHOWNORMAL \"\" \"$(DESCRIPTION_${JEU})\"")
endforeach()
list(JOIN ouverts "\n" CPACK_NIM_JEUX_OUVERTS)
list(JOIN raccourcis "\n" CPACK_NIM_RACCOURCIS_JEUX)
# Those lines reach the template as written here, their quotes, $ and backslashes kept.
set(CPACK_VERBATIM_VARIABLES ON)
include(cmake/epoque.cmake)
set(CPACK_NIM_EPOQUE ${NIM_EPOQUE})
set(CPACK_NIM_FICHIER_EPOQUE ${PROJECT_SOURCE_DIR}/cmake/CPack.epoque.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/NSIS.projet.cmake)
# The installer's script is the project's own template, cmake/NSIS.template.in.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)
include(CPack)
