# The one-way rule, read from the include lines of every program file: driver/ uses the others;
# rules/ and sheet/ use character/ and console/; character/ uses console/; console/ knows
# nothing of the program; a system's room (console/posix/, console/windows/, console/web/) is
# included by its own files and by the entry point, driver/main.cc, alone; measure/ stands on
# its own. Fails with every include that points up or sideways, and on none too few files.
# Usage: cmake -DSOURCE=FOLDER -P include_direction.cmake

cmake_minimum_required(VERSION 3.25)

set(systems posix windows web)

# The room of a file or an included path: its folder, or console/SYSTEM.
function(room_of path result)
  string(REGEX MATCH "^[^/]+" top "${path}")
  if(top STREQUAL "console" AND path MATCHES "^console/([^/]+)/")
    if(CMAKE_MATCH_1 IN_LIST systems)
      set(top "console/${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${result} "${top}" PARENT_SCOPE)
endfunction()

# What files of each room may include, besides their own room.
set(may_driver character rules sheet console)
set(may_rules character console)
set(may_sheet character console)
set(may_character console)
set(may_console "")
set(may_measure "")
foreach(system IN LISTS systems)
  set(may_console/${system} console)
endforeach()

file(GLOB_RECURSE files RELATIVE ${SOURCE}
  ${SOURCE}/driver/*.cc ${SOURCE}/driver/*.h ${SOURCE}/console/*.cc ${SOURCE}/console/*.h
  ${SOURCE}/character/*.cc ${SOURCE}/character/*.h ${SOURCE}/rules/*.cc ${SOURCE}/rules/*.h
  ${SOURCE}/sheet/*.cc ${SOURCE}/sheet/*.h ${SOURCE}/measure/*.cc ${SOURCE}/measure/*.h)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no program files under ${SOURCE}")
endif()

set(wrong 0)
foreach(file IN LISTS files)
  room_of(${file} from)
  file(STRINGS ${SOURCE}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    room_of(${included} to)
    set(allowed ${from} ${may_${from}})
    if(file STREQUAL "driver/main.cc")
      foreach(system IN LISTS systems)
        list(APPEND allowed console/${system})
      endforeach()
    endif()
    if(NOT to IN_LIST allowed)
      message(NOTICE "${file} includes ${included} (${from}/ may not use ${to}/)")
      math(EXPR wrong "${wrong} + 1")
    endif()
  endforeach()
endforeach()
if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} includes against the one-way rule")
endif()
message(STATUS "${count} program files, every include one way")
