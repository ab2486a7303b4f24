# The dates the artifacts carry, so that two builds of one commit give the same
# bytes: NIM_DATE_VERSION, the release's date from the changelog (YYYY-MM-DD), and
# NIM_EPOQUE, the SOURCE_DATE_EPOCH of the packages: the environment's if set, else
# the last commit's date, else, outside a git checkout, the changelog's.

file(STRINGS ${PROJECT_SOURCE_DIR}/paquet/changelog.in signature REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9:]+ [+-][0-9]+)$"
       date_changelog "${signature}")
if(NOT date_changelog)
    message(FATAL_ERROR "paquet/changelog.in: no date on its signature line")
endif()
set(heure_changelog "${CMAKE_MATCH_4}")
set(mois_changelog Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND mois_changelog ${CMAKE_MATCH_2} mois)
# Month and day on two digits: 100 + the number, less its leading 1.
math(EXPR mois "${mois} + 101")
math(EXPR jour "${CMAKE_MATCH_1} + 100")
string(SUBSTRING ${mois} 1 2 mois)
string(SUBSTRING ${jour} 1 2 jour)
set(NIM_DATE_VERSION "${CMAKE_MATCH_3}-${mois}-${jour}")

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(NIM_EPOQUE $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE NIM_EPOQUE OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE sans_git ERROR_QUIET)
    if(sans_git OR NOT NIM_EPOQUE MATCHES "^[0-9]+$")
        execute_process(COMMAND date -u -d "${NIM_DATE_VERSION} ${heure_changelog}" +%s
                        OUTPUT_VARIABLE NIM_EPOQUE OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endif()
