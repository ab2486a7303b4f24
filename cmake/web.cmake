# The browser build: each game as one self-contained page, `build/web/GAME.html`,
# its script, style and WebAssembly inlined; an index choosing between them; the
# hosted site's manifest, icons and service worker beside them; and all in a zip.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
include(cmake/epoque.cmake)
set(NIM_WEB ${PROJECT_SOURCE_DIR}/console/web)  # what runs in the page
set(NIM_SITE ${PROJECT_SOURCE_DIR}/paquet/web)   # the site's packaging: builder, index, manifests, worker, zip
set(NIM_ZIP_WEB ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-web.zip)
# The pages' words: their catalogue, a PO file for each language of LINGUAS.
set(NIM_POT_PAGE ${NIM_WEB}/po/page.pot)
list(TRANSFORM NIM_LANGUES PREPEND ${NIM_WEB}/po/ OUTPUT_VARIABLE codes_page)
list(TRANSFORM codes_page APPEND .po)
set(NIM_PAGE_SOURCES ${NIM_SITE}/page.py ${NIM_WEB}/page.html ${NIM_WEB}/page.css ${NIM_WEB}/site.js
    ${NIM_LINGUAS} ${NIM_POT_PAGE} ${codes_page} ${NIM_OUTILS})

# The games' WebAssembly inlined in their page, compiled as the script runs (a
# module this small compiles at once, and nothing is fetched); the two waits suspend
# the game through Asyncify, on the functions that can reach them alone (the linker
# launcher attentes.py finds them); no file system and no memory growth, which the
# games never need: 1 MiB holds their two 64 KiB buffers, the rest of their data, a
# stack of 64 KiB and what little they allocate (a larger memory costs the start a
# garbage collection in Chromium), by emscripten's small allocator (dlmalloc, its
# default, was a quarter of the games' code). The game's end reaches the page
# through the terminal, not the runtime's exit.
set(NIM_LIENS_WEB -sASYNCIFY -sSINGLE_FILE -sWASM_ASYNC_COMPILATION=0 -sENVIRONMENT=web
    -sFILESYSTEM=0 -sINITIAL_MEMORY=1MB -sTOTAL_STACK=64KB -sMALLOC=emmalloc
    -sINCOMING_MODULE_JS_API=arguments,onAbort,wasmBinary)

function(page_web jeu)
    set_target_properties(${jeu} PROPERTIES SUFFIX ".js"
                          CXX_LINKER_LAUNCHER "${Python3_EXECUTABLE};${NIM_WEB}/attentes.py"
                          LINK_DEPENDS ${NIM_WEB}/attentes.py)
    target_link_options(${jeu} PRIVATE ${NIM_LIENS_WEB})
    set(page ${PROJECT_BINARY_DIR}/${jeu}.html)
    add_custom_command(OUTPUT ${page}
                       COMMAND ${NIM_PYTHON} ${NIM_SITE}/page.py ${NIM_WEB}/jeu.html
                               ${NIM_WEB}/page.css ${page} ${jeu} ${NIM_LINGUAS} ${NIM_POT_PAGE}
                               ${NIM_WEB}/site.js ${NIM_WEB}/page.js $<TARGET_FILE:${jeu}>
                       DEPENDS ${jeu} ${NIM_PAGE_SOURCES} ${NIM_WEB}/jeu.html ${NIM_WEB}/page.js
                               ${PROJECT_SOURCE_DIR}/paquet/icones/${jeu}-48.png
                       COMMENT "Making the page ${jeu}.html" VERBATIM)
    add_custom_target(${jeu}_page ALL DEPENDS ${page})
endfunction()

foreach(jeu IN LISTS NIM_JEUX)
    page_web(${jeu})
endforeach()

set(index ${PROJECT_BINARY_DIR}/index.html)
list(GET NIM_JEUX 0 embleme)  # the index's tab shows the first game's icon
add_custom_command(OUTPUT ${index}
                   COMMAND ${NIM_PYTHON} ${NIM_SITE}/page.py ${NIM_SITE}/index.html
                           ${NIM_WEB}/page.css ${index} index ${NIM_LINGUAS} ${NIM_POT_PAGE}
                           ${NIM_WEB}/site.js ${NIM_SITE}/index.js --jeux ${NIM_JEUX}
                   DEPENDS ${NIM_PAGE_SOURCES} ${NIM_SITE}/index.html ${NIM_SITE}/index.js
                           ${PROJECT_SOURCE_DIR}/paquet/icones/${embleme}-48.png
                   COMMENT "Making the index page" VERBATIM)

# Every text of the catalogues that the pages carry, by catalogue, language and name,
# for the browser tests (tests/navigateur/outils.mjs), which read no PO file.
set(NIM_TEXTES_JSON ${PROJECT_BINARY_DIR}/textes.json)
set(catalogues_des_pages)
list(TRANSFORM NIM_JEUX REPLACE "^.+$" "\\0/po/\\0.pot" OUTPUT_VARIABLE catalogues_des_jeux)
foreach(pot IN ITEMS console/po/console.pot ${catalogues_des_jeux} console/web/po/page.pot)
    get_filename_component(dossier ${PROJECT_SOURCE_DIR}/${pot} DIRECTORY)
    list(TRANSFORM NIM_LANGUES PREPEND ${dossier}/ OUTPUT_VARIABLE fichiers)
    list(TRANSFORM fichiers APPEND .po)
    list(APPEND catalogues_des_pages ${PROJECT_SOURCE_DIR}/${pot} ${fichiers})
endforeach()
add_custom_command(OUTPUT ${NIM_TEXTES_JSON}
                   COMMAND ${NIM_PYTHON} -m outils textes ${NIM_TEXTES_JSON} ${NIM_LINGUAS} ${NIM_JEUX}
                   DEPENDS ${NIM_LINGUAS} ${catalogues_des_pages} ${NIM_OUTILS}
                   COMMENT "Writing the pages' texts for the browser tests" VERBATIM)
add_custom_target(textes_json ALL DEPENDS ${NIM_TEXTES_JSON})

# The hosted site: the pages, the manifest and its icons, and the worker that caches them.
set(icones ${PROJECT_SOURCE_DIR}/paquet/icones/site-192.png ${PROJECT_SOURCE_DIR}/paquet/icones/site-512.png)
# A manifest a language: French's, the default, and one for each of LINGUAS.
list(TRANSFORM NIM_LANGUES PREPEND ${PROJECT_BINARY_DIR}/manifest- OUTPUT_VARIABLE codes_manifestes)
list(TRANSFORM codes_manifestes APPEND .webmanifest)
set(manifeste ${PROJECT_BINARY_DIR}/manifest.webmanifest ${codes_manifestes})
add_custom_command(OUTPUT ${manifeste}
                   COMMAND ${NIM_PYTHON} ${NIM_SITE}/manifeste.py ${NIM_LINGUAS} ${NIM_POT_PAGE}
                           ${PROJECT_BINARY_DIR}
                   DEPENDS ${NIM_PAGE_SOURCES} ${NIM_SITE}/manifeste.py ${NIM_SITE}/manifest.json.in
                   COMMENT "Making the web app manifests" VERBATIM)
foreach(icone IN LISTS icones)
    configure_file(${icone} ${PROJECT_BINARY_DIR} COPYONLY)
endforeach()
list(TRANSFORM icones REPLACE ".*/" "${PROJECT_BINARY_DIR}/")
list(TRANSFORM NIM_JEUX PREPEND ${PROJECT_BINARY_DIR}/ OUTPUT_VARIABLE pages)
list(TRANSFORM pages APPEND .html)
list(PREPEND pages ${index})
set(travailleur ${PROJECT_BINARY_DIR}/sw.js)
add_custom_command(OUTPUT ${travailleur}
                   COMMAND Python3::Interpreter ${NIM_SITE}/site.py ${travailleur} ${pages} ${manifeste} ${icones}
                   DEPENDS ${pages} ${manifeste} ${icones} ${NIM_SITE}/site.py ${NIM_SITE}/sw.js
                   COMMENT "Making the service worker" VERBATIM)

set(site ${pages} ${manifeste} ${icones} ${travailleur})
add_custom_command(OUTPUT ${NIM_ZIP_WEB}
                   COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${NIM_EPOQUE}
                           $<TARGET_FILE:Python3::Interpreter> ${NIM_SITE}/zip.py ${NIM_ZIP_WEB}
                           ${PROJECT_NAME}-${PROJECT_VERSION}-web ${site}
                   DEPENDS ${site} ${NIM_SITE}/zip.py
                   COMMENT "Making the zip of the site" VERBATIM)
add_custom_target(web_zip ALL DEPENDS ${NIM_ZIP_WEB})
list(TRANSFORM NIM_JEUX APPEND _page OUTPUT_VARIABLE cibles_pages)
add_dependencies(web_zip ${cibles_pages})  # each page made once, by its own target
