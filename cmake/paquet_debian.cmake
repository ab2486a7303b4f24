# The Debian package of what cmake/installation.cmake installs, made by CPack and
# dated by NIM_EPOQUE (cmake/epoque.cmake, which the install rules include): its
# documents in share/doc/ (the licence in Debian's copyright format and the
# changelog, signed by the maintainer, both installed with the rest), and its
# control fields.

include(cmake/mainteneur.cmake)

set(NIM_DOC ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME})
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
# Signed by the maintainer (the file named apart from the target "changelog").
configure_file(${PROJECT_SOURCE_DIR}/paquet/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog.signe @ONLY)
compresser(${CMAKE_CURRENT_BINARY_DIR}/changelog.signe ${changelog})
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} ${PROJECT_SOURCE_DIR}/paquet/copyright DESTINATION ${NIM_DOC})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${NIM_MAINTENEUR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The languages, by the English names their PO files' Language-Team gives.
set(noms_langues French)
foreach(code IN LISTS NIM_LANGUES)
    file(STRINGS ${PROJECT_SOURCE_DIR}/console/po/${code}.po equipe REGEX "^\"Language-Team: ")
    string(REGEX REPLACE "^\"Language-Team: ([^<\\]*).*$" "\\1" nom "${equipe}")
    string(STRIP "${nom}" nom)
    list(APPEND noms_langues ${nom})
endforeach()
list(POP_BACK noms_langues derniere)
list(JOIN noms_langues ", " langues)
if(langues)
    set(langues "${langues} or ${derniere}")
else()
    set(langues ${derniere})
endif()
# The description's lines, folded at 72 columns as Debian's control files have them,
# by Python's textwrap: words never cut nor split at a hyphen.
# Each game says its part in its folder's NIM_DESCRIPTION.
set(parties)
foreach(jeu IN LISTS NIM_JEUX)
    get_directory_property(partie DIRECTORY ${jeu} DEFINITION NIM_DESCRIPTION)
    if(NOT partie)
        message(FATAL_ERROR "${jeu}/CMakeLists.txt: no NIM_DESCRIPTION, the game's part of the package's description")
    endif()
    list(APPEND parties "${jeu} ${partie}")
endforeach()
list(JOIN parties "; " parties)
set(description "Console games of Nim, one player against the computer, in ${langues}: ${parties}.")
execute_process(COMMAND ${Python3_EXECUTABLE} -c
                        "import sys, textwrap; print(textwrap.fill(sys.argv[1], 72, break_long_words=False, \
break_on_hyphens=False), end='')" "${description}"
                OUTPUT_VARIABLE lignes COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Nim match games against the computer, in the console\n${lignes}")
# CPack dates the package's files by SOURCE_DATE_EPOCH, set for it there.
set(CPACK_NIM_EPOQUE ${NIM_EPOQUE})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPack.epoque.cmake)
include(CPack)
