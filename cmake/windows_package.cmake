# `cpack` in the Windows build folder makes dicewright-VERSION-windows-x86_64.zip: the program,
# a README for Windows users, the licence and the notices, in a folder of the same name.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME dicewright-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
