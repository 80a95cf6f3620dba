# The one list of the unit tests, shared by the native, the Windows and the browser builds.
# DICEWRIGHT_PORTABLE_TESTS: every *_test.cc of the subsystems' test folders (a new one joins at
# the next configure) but those that need a POSIX system, which DICEWRIGHT_POSIX_TESTS names:
# the tests of the POSIX system's own room (console/posix/) and the runs of the real program.
set(dicewright_tests_dir ${CMAKE_CURRENT_LIST_DIR})
file(GLOB DICEWRIGHT_PORTABLE_TESTS CONFIGURE_DEPENDS
  ${dicewright_tests_dir}/console/*_test.cc
  ${dicewright_tests_dir}/character/*_test.cc
  ${dicewright_tests_dir}/rules/*_test.cc
  ${dicewright_tests_dir}/sheet/*_test.cc
  ${dicewright_tests_dir}/driver/*_test.cc)
file(GLOB DICEWRIGHT_POSIX_TESTS CONFIGURE_DEPENDS ${dicewright_tests_dir}/console/posix/*_test.cc)
list(APPEND DICEWRIGHT_POSIX_TESTS
  ${dicewright_tests_dir}/driver/command_line_test.cc
  ${dicewright_tests_dir}/driver/piped_run_test.cc)
list(REMOVE_ITEM DICEWRIGHT_PORTABLE_TESTS ${DICEWRIGHT_POSIX_TESTS})
