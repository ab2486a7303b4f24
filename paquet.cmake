# Installed like a Unix console game: the programs in bin/, their manual pages,
# compressed, in share/man/man6/; and a Debian package made by CPack.

function(installer_jeu jeu)
    set(page ${CMAKE_CURRENT_BINARY_DIR}/${jeu}.6.gz)
    add_custom_command(OUTPUT ${page}
                       COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/${jeu}/${jeu}.6 > ${page}
                       DEPENDS ${PROJECT_SOURCE_DIR}/${jeu}/${jeu}.6
                       COMMENT "Compressing the manual page of ${jeu}")
    add_custom_target(${jeu}_page ALL DEPENDS ${page})
    install(TARGETS ${jeu} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()

installer_jeu(multiheap)
installer_jeu(singleheap)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nim-allumettes)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Nim console maintainers <nim@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Nim match games against the computer, in the console
Two console games of Nim, one player against the computer, in French:
multiheap plays the Marienbad form with several heaps of matches (the
classic 1, 3, 5, 7 or up to 50 heaps of your choosing) and can show the
heaps in binary; singleheap plays one heap counted from a start to an end
number, removing or adding, and can show the arithmetic of its moves.
.
Deux jeux de Nim en console, un joueur contre la machine : multiheap joue
au jeu de Marienbad avec plusieurs paquets d'allumettes, singleheap avec un
seul tas que l'on enleve ou que l'on remplit.")
include(CPack)
