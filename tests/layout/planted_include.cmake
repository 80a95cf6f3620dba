# The include check can fail: a small tree with two includes against the one-way rule among
# right ones must fail it, naming those two and no other.
# Usage: cmake -DCHECK=include_direction.cmake -DWORK=FOLDER -P planted_include.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/console/console.h "#include \"console/console_device.h\"\n#include <string>\n")
file(WRITE ${WORK}/console/posix/system.h "#include \"console/posix/terminal.h\"\n")
file(WRITE ${WORK}/character/record.h
  "#include \"console/bounded_text.h\"\n#include \"sheet/screen_sheet.h\"\n")
file(WRITE ${WORK}/driver/main.cc "#include \"console/posix/system.h\"\n")
file(WRITE ${WORK}/driver/run.cc
  "#include \"rules/abilities.h\"\n  #  include \"console/posix/system.h\"  // sideways\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${WORK})

string(REGEX MATCHALL "[^\n]* includes [^\n]* may not use [^\n]*" named "${output}")
set(expected
  "character/record.h includes sheet/screen_sheet.h (character/ may not use sheet/)"
  "driver/run.cc includes console/posix/system.h (driver/ may not use console/posix/)")
if(result EQUAL 0 OR NOT named STREQUAL expected)
  message(FATAL_ERROR "The check did not name exactly the two wrong includes "
    "(status ${result}):\n${output}")
endif()
message(STATUS "The planted includes are named: ${named}")
