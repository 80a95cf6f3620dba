# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE).
#
# The package carries no date of its own making: where SOURCE_DATE_EPOCH is not set, it is the
# time of the last commit (or, in sources unpacked from the archive, whose files carry that
# time, the time of CMakeLists.txt), so that packing one commit twice gives the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(epoch "")
  find_program(DICEWRIGHT_GIT git)
  if(DICEWRIGHT_GIT)
    execute_process(COMMAND ${DICEWRIGHT_GIT} -C ${CPACK_DICEWRIGHT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    file(TIMESTAMP ${CPACK_DICEWRIGHT_SOURCE_DIR}/CMakeLists.txt epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()

# The release's one source archive is the `dist` target's; CPack's own would hold other bytes
# under the same name.
if(CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
  message(FATAL_ERROR "The source archive is made by `cmake --build BUILD --target dist`, "
    "not by cpack.")
endif()
