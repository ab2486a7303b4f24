# Read by CPack: the packages' files are dated by the build's epoch (NIM_EPOQUE of
# cmake/epoque.cmake), unless SOURCE_DATE_EPOCH is set already.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_NIM_EPOQUE})
endif()
