# The one list of the unit tests, shared by the native, the Windows and the browser builds.
# DICEWRIGHT_PORTABLE_TESTS: every *_test.cc of the subsystems' test folders (a new one joins at
# the next configure) but those that need a POSIX system, which DICEWRIGHT_POSIX_TESTS names:
# the POSIX printer, signals and keyboard input, and the runs of the real program.
set(dicewright_tests_dir ${CMAKE_CURRENT_LIST_DIR})
file(GLOB DICEWRIGHT_PORTABLE_TESTS CONFIGURE_DEPENDS
  ${dicewright_tests_dir}/console/*_test.cc
  ${dicewright_tests_dir}/character/*_test.cc
  ${dicewright_tests_dir}/rules/*_test.cc
  ${dicewright_tests_dir}/sheet/*_test.cc
  ${dicewright_tests_dir}/driver/*_test.cc)
set(DICEWRIGHT_POSIX_TESTS
  ${dicewright_tests_dir}/console/input_buffer_test.cc
  ${dicewright_tests_dir}/console/printer_test.cc
  ${dicewright_tests_dir}/console/stop_signals_test.cc
  ${dicewright_tests_dir}/driver/command_line_test.cc
  ${dicewright_tests_dir}/driver/piped_run_test.cc
  ${dicewright_tests_dir}/driver/printer_device_test.cc
  ${dicewright_tests_dir}/driver/run_printing_test.cc
  ${dicewright_tests_dir}/driver/terminal_edges_test.cc
  ${dicewright_tests_dir}/driver/terminal_session_test.cc)
list(REMOVE_ITEM DICEWRIGHT_PORTABLE_TESTS ${DICEWRIGHT_POSIX_TESTS})
