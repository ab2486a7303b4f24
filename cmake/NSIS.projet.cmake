# Read by CPack for each generator: the files are dated by the build's epoch, and
# the installer is the one file named -setup.
include(${CPACK_NIM_FICHIER_EPOQUE})
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
