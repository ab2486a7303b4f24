# Read by CPack for each generator: the files are dated by the build's epoch, and
# the installer is the one file named -setup.
include(${CPACK_NIM_FICHIER_EPOQUE})
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
# A read-me's name may go beyond ASCII (its catalogue's): CPack's archives and
# makensis take file names by the locale's character set, which is UTF-8 here
# whatever the caller's, so that the zip and the installer hold them, the zip
# marking them UTF-8 for Windows' Explorer. C.UTF-8 is glibc's own, never missing.
set(ENV{LC_ALL} C.UTF-8)
