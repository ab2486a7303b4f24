# The Windows release, made by CPack: a portable zip and an NSIS installer, each
# with the two games, a French LISEZMOI.txt and an English README.txt in CR LF and
# the licence. Each game
# carries a version resource.

# The icon and version resource of a game, with its French description.
function(ressource_version jeu description)
    set(JEU ${jeu})
    set(DESCRIPTION ${description})
    set(ICONE ${PROJECT_SOURCE_DIR}/paquet/icones/${jeu}.ico)
    set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${jeu}_version.rc APPEND PROPERTY
                 OBJECT_DEPENDS ${ICONE})
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${jeu}_version.rc @ONLY)
    target_sources(${jeu} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${jeu}_version.rc)
endfunction()

ressource_version(multiheap "Nim de Marienbad : jeu de Nim a plusieurs paquets d'allumettes")
ressource_version(singleheap "Nim a un tas : jeu de Nim a un seul tas d'allumettes")

# Texts as a Windows editor reads them: CR LF line ends.
function(texte_windows source cible)
    file(READ ${source} contenu)
    string(REPLACE "\n" "\r\n" contenu "${contenu}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${cible} "${contenu}")
endfunction()
texte_windows(${PROJECT_SOURCE_DIR}/paquet/LISEZMOI.txt LISEZMOI.txt)
texte_windows(${PROJECT_SOURCE_DIR}/paquet/README.txt README.txt)
texte_windows(${PROJECT_SOURCE_DIR}/LICENSE LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/paquet/LISEZMOI.txt ${PROJECT_SOURCE_DIR}/paquet/README.txt
             ${PROJECT_SOURCE_DIR}/LICENSE)

install(TARGETS multiheap singleheap RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LISEZMOI.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt
              ${CMAKE_CURRENT_BINARY_DIR}/LICENSE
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
# The installer's and uninstaller's icon, the multi-heap game's.
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/paquet/icones/multiheap.ico)
include(cmake/epoque.cmake)
set(CPACK_NIM_EPOQUE ${NIM_EPOQUE})
set(CPACK_NIM_FICHIER_EPOQUE ${PROJECT_SOURCE_DIR}/cmake/CPack.epoque.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/NSIS.projet.cmake)
# The installer's script is the project's own template, cmake/NSIS.template.in.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)
include(CPack)
