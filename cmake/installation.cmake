# Installed like a Unix console game, by Debian's policy for games: the programs
# in games/, their manual pages, compressed, in share/man/man6/ (English),
# share/man/fr/man6/ (French, the source) and share/man/<code>/man6/ for each
# other language of LINGUAS, a menu entry each in share/applications/ with its
# icon in share/icons/ and its AppStream metainfo in share/metainfo/; the licence
# and changelog in share/doc/ are the Debian package's own (cmake/paquet_debian.cmake),
# installed with the rest.

# Compresses a file for the package, as Debian wants it: no name or time stamp.
function(compresser source cible)
    get_filename_component(dossier ${cible} DIRECTORY)
    add_custom_command(OUTPUT ${cible}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${dossier}
                       COMMAND gzip -9 -n -c ${source} > ${cible}
                       DEPENDS ${source}
                       COMMENT "Compressing ${source}")
endfunction()

include(cmake/epoque.cmake)
set(NIM_ID org.nim_allumettes)  # the reverse-DNS root of the AppStream ids
set(NIM_ICONES ${PROJECT_SOURCE_DIR}/paquet/icones)

# The packages' texts in every language: English, the desktop files' and metainfo's
# own, and a PO file a language in paquet/po (French and each of LINGUAS but
# English: cmake/langues.cmake sees they are there), merged by gettext's msgfmt at
# install time.
find_program(NIM_MSGFMT msgfmt)
set(NIM_PO_PAQUET ${CMAKE_CURRENT_BINARY_DIR}/po-paquet)
set(langues_paquet fr ${NIM_LANGUES})
list(REMOVE_ITEM langues_paquet en)
file(MAKE_DIRECTORY ${NIM_PO_PAQUET})
foreach(code IN LISTS langues_paquet)
    configure_file(${PROJECT_SOURCE_DIR}/paquet/po/${code}.po ${NIM_PO_PAQUET}/${code}.po COPYONLY)
endforeach()
list(JOIN langues_paquet "\n" linguas_paquet)
file(WRITE ${NIM_PO_PAQUET}/LINGUAS "${linguas_paquet}\n")

# msgfmt is looked for again at install time when the configure found none (gettext
# installed since), and its lack stops the install before it copies a file: the
# first install rule, none being in the folders added before this one.
install(CODE "
    set(NIM_MSGFMT [[${NIM_MSGFMT}]])
    if(NOT EXISTS \"\${NIM_MSGFMT}\")
        unset(NIM_MSGFMT)
        find_program(NIM_MSGFMT msgfmt)
    endif()
    if(NOT NIM_MSGFMT)
        message(FATAL_ERROR \"gettext's msgfmt, which merges the menu entries' and metainfo's \"
                            \"translations, is missing (Debian's gettext): nothing was installed\")
    endif()")

# Merges the translations into a desktop file or a metainfo (`genre`: desktop or xml).
function(traduire genre modele sortie)
    install(CODE "execute_process(COMMAND \"\${NIM_MSGFMT}\" --${genre} [[--template=${modele}]]
                                  -d [[${NIM_PO_PAQUET}]] -o [[${sortie}]] COMMAND_ERROR_IS_FATAL ANY)")
endfunction()

# A game's menu entry names the installed program by its absolute path, written at
# install time, when the prefix is known (a package's, or `cmake --install --prefix`).
function(installer_entree jeu)
    set(modele ${PROJECT_SOURCE_DIR}/${jeu}/${NIM_ID}.${jeu}.desktop.in)
    set(traduit ${CMAKE_CURRENT_BINARY_DIR}/entrees/${NIM_ID}.${jeu}.desktop.in)
    set(entree ${CMAKE_CURRENT_BINARY_DIR}/entrees/${NIM_ID}.${jeu}.desktop)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/entrees)
    traduire(desktop ${modele} ${traduit})
    install(CODE "
        file(READ [[${traduit}]] contenu)
        string(REPLACE @PROGRAMME@ \"\${CMAKE_INSTALL_PREFIX}/games/${jeu}\" contenu \"\${contenu}\")
        file(WRITE [[${entree}]] \"\${contenu}\")
        file(INSTALL [[${entree}]] DESTINATION
             \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/applications\")")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${modele})
endfunction()

# Its icon in the hicolor theme: the SVG and the PNGs made from it (paquet/icones).
function(installer_icones jeu)
    set(themes ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
    install(FILES ${NIM_ICONES}/${jeu}.svg DESTINATION ${themes}/scalable/apps
            RENAME ${NIM_ID}.${jeu}.svg)
    foreach(taille IN ITEMS 48 64 128 256)
        install(FILES ${NIM_ICONES}/${jeu}-${taille}.png
                DESTINATION ${themes}/${taille}x${taille}/apps RENAME ${NIM_ID}.${jeu}.png)
    endforeach()
endfunction()

# The manual pages: the French source, and a page a language of LINGUAS made by
# po4a from that language's PO file in paquet/documents/po (complete, or the build
# fails). English goes to man6/, where man looks without a language.
find_program(NIM_PO4A_TRADUIRE po4a-translate)
set(NIM_PO_MANUELS ${PROJECT_SOURCE_DIR}/paquet/documents/po)
set(langues_manuels ${NIM_LANGUES})
if(langues_manuels AND NOT NIM_PO4A_TRADUIRE)
    message(WARNING "po4a-translate not found: the manual pages are installed in French only")
    set(langues_manuels)
endif()

# The page of `jeu` in the language `code`, compressed: its path in `var`.
function(traduire_manuel jeu code var)
    set(source ${PROJECT_SOURCE_DIR}/${jeu}/${jeu}.6)
    set(traduite ${CMAKE_CURRENT_BINARY_DIR}/man/${code}/${jeu}.6)
    add_custom_command(OUTPUT ${traduite}
                       COMMAND ${CMAKE_COMMAND} -DPO4A=${NIM_PO4A_TRADUIRE} -DSOURCE=${source}
                               -DPO=${NIM_PO_MANUELS}/${code}.po -DSORTIE=${traduite}
                               -P ${PROJECT_SOURCE_DIR}/cmake/manuel.cmake
                       DEPENDS ${source} ${NIM_PO_MANUELS}/${code}.po ${PROJECT_SOURCE_DIR}/cmake/manuel.cmake
                               ${PROJECT_SOURCE_DIR}/cmake/po4a.cmake
                       COMMENT "Translating the manual page of ${jeu} into ${code}")
    compresser(${traduite} ${traduite}.gz)
    set(${var} ${traduite}.gz PARENT_SCOPE)
endfunction()

function(installer_manuels jeu)
    set(francaise ${CMAKE_CURRENT_BINARY_DIR}/man/fr/${jeu}.6.gz)
    compresser(${PROJECT_SOURCE_DIR}/${jeu}/${jeu}.6 ${francaise})
    set(pages ${francaise})
    install(FILES ${francaise} DESTINATION ${CMAKE_INSTALL_MANDIR}/fr/man6)
    if(NOT en IN_LIST langues_manuels)
        install(FILES ${francaise} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    endif()
    foreach(code IN LISTS langues_manuels)
        traduire_manuel(${jeu} ${code} page)
        list(APPEND pages ${page})
        if(code STREQUAL en)
            install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
        else()
            install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/${code}/man6)
        endif()
    endforeach()
    add_custom_target(${jeu}_manuels ALL DEPENDS ${pages})
endfunction()

function(installer_jeu jeu)
    installer_manuels(${jeu})
    install(TARGETS ${jeu} RUNTIME DESTINATION games)
    # The compilers' names and versions, which the .comment section holds, are no
    # part of the installed game.
    install(CODE "execute_process(COMMAND [[${CMAKE_OBJCOPY}]] --remove-section=.comment
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/${jeu}\"
                                  COMMAND_ERROR_IS_FATAL ANY)")
    installer_entree(${jeu})
    installer_icones(${jeu})
    set(DATE_VERSION ${NIM_DATE_VERSION})
    set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${NIM_ID}.${jeu}.metainfo.xml)
    configure_file(${PROJECT_SOURCE_DIR}/${jeu}/${NIM_ID}.${jeu}.metainfo.xml.in ${metainfo}.in @ONLY)
    traduire(xml ${metainfo}.in ${metainfo})
    install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endfunction()

foreach(jeu IN LISTS NIM_JEUX)
    installer_jeu(${jeu})
endforeach()
