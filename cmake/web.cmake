# The browser build: each game as one self-contained page, `build/web/GAME.html`,
# its script, style and WebAssembly inlined; an index choosing between them; and
# the three in a zip.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
include(cmake/epoque.cmake)
set(NIM_WEB ${PROJECT_SOURCE_DIR}/console/web)
set(NIM_ZIP_WEB ${PROJECT_BINARY_DIR}/nim-allumettes-${PROJECT_VERSION}-web.zip)

# The games' WebAssembly inlined in their script; the two waits suspend the game
# through Asyncify; no file system and no memory growth, which the games never need.
# The game's end reaches the page through the terminal, not the runtime's exit.
set(NIM_LIENS_WEB -sASYNCIFY -sSINGLE_FILE -sENVIRONMENT=web -sFILESYSTEM=0
    -sINCOMING_MODULE_JS_API=arguments,onAbort)

function(page_web jeu titre)
    set_target_properties(${jeu} PROPERTIES SUFFIX ".js")
    target_link_options(${jeu} PRIVATE ${NIM_LIENS_WEB})
    set(page ${PROJECT_BINARY_DIR}/${jeu}.html)
    add_custom_command(OUTPUT ${page}
                       COMMAND Python3::Interpreter ${NIM_WEB}/page.py ${NIM_WEB}/jeu.html
                               ${NIM_WEB}/page.css ${page} ${titre} ${NIM_WEB}/page.js
                               $<TARGET_FILE:${jeu}>
                       DEPENDS ${jeu} ${NIM_WEB}/page.py ${NIM_WEB}/page.html ${NIM_WEB}/jeu.html
                               ${NIM_WEB}/page.css ${NIM_WEB}/page.js
                       COMMENT "Making the page ${jeu}.html")
    add_custom_target(${jeu}_page ALL DEPENDS ${page})
endfunction()

page_web(multiheap "multiheap - Jeu de Nim de Marienbad")
page_web(singleheap "singleheap - Jeu de Nim a un tas")

set(index ${PROJECT_BINARY_DIR}/index.html)
add_custom_command(OUTPUT ${index}
                   COMMAND Python3::Interpreter ${NIM_WEB}/page.py ${NIM_WEB}/index.html
                           ${NIM_WEB}/page.css ${index} "Jeux de Nim en console"
                   DEPENDS ${NIM_WEB}/page.py ${NIM_WEB}/page.html ${NIM_WEB}/index.html
                           ${NIM_WEB}/page.css
                   COMMENT "Making the index page")

set(pages ${index} ${PROJECT_BINARY_DIR}/multiheap.html ${PROJECT_BINARY_DIR}/singleheap.html)
add_custom_command(OUTPUT ${NIM_ZIP_WEB}
                   COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${NIM_EPOQUE}
                           $<TARGET_FILE:Python3::Interpreter> ${NIM_WEB}/zip.py ${NIM_ZIP_WEB}
                           nim-allumettes-${PROJECT_VERSION}-web ${pages}
                   DEPENDS ${pages} ${NIM_WEB}/zip.py
                   COMMENT "Making the zip of the pages")
add_custom_target(web_zip ALL DEPENDS ${NIM_ZIP_WEB})
add_dependencies(web_zip multiheap_page singleheap_page)  # each page made once, by its own target
