# Makes the Debian package's two documents from the project's own: `changelog`, in Debian's
# format, from CHANGELOG.md, and `copyright`, in Debian's machine-readable format, around the
# text of LICENSE. Run as a script:
#   cmake -DCHANGELOG=... -DLICENSE=... -DMAINTAINER=... -DOUTPUT=folder -P debian_documents.cmake

foreach(variable CHANGELOG LICENSE MAINTAINER OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debian_documents.cmake needs -D${variable}=...")
  endif()
endforeach()

# The date of a version, as Debian's changelog writes it: "Thu, 24 Dec 2026 00:00:00 +0000".
function(debian_date iso result)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${iso}")
  if(NOT CMAKE_MATCH_0)
    message(FATAL_ERROR "CHANGELOG.md: '${iso}' is not a date YYYY-MM-DD")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # The day of the week by Sakamoto's method; 0 is Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  if(day LESS 10)
    set(day "0${day}")
  endif()
  set(${result} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# --- changelog: "## VERSION (DATE)" opens an entry, "### HEADING" a group of its changes
# (written "[ HEADING ]", as Debian's changelogs group changes), "- " a change, indented lines
# go on.
file(STRINGS "${CHANGELOG}" lines)
set(debian "")
set(version "")
foreach(line IN LISTS lines)
  if(line MATCHES "^## ([^ ]+) \\(([^)]+)\\)$")
    if(version)
      string(APPEND debian "\n -- ${MAINTAINER}  ${date}\n\n")
    endif()
    set(version "${CMAKE_MATCH_1}")
    debian_date("${CMAKE_MATCH_2}" date)
    string(APPEND debian "dicewright (${version}) unstable; urgency=medium\n\n")
    set(in_group FALSE)
  elseif(version AND line MATCHES "^### (.*)$")
    if(in_group)
      string(APPEND debian "\n")
    endif()
    set(in_group TRUE)
    string(APPEND debian "  [ ${CMAKE_MATCH_1} ]\n")
  elseif(version AND line MATCHES "^- (.*)$")
    string(APPEND debian "  * ${CMAKE_MATCH_1}\n")
  elseif(version AND line MATCHES "^  (.*)$")
    string(APPEND debian "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(NOT version)
  message(FATAL_ERROR "${CHANGELOG} has no entry \"## VERSION (YYYY-MM-DD)\"")
endif()
string(APPEND debian "\n -- ${MAINTAINER}  ${date}\n")
file(WRITE "${OUTPUT}/changelog" "${debian}")

# --- copyright: the header, then the licence's own text as the Expat paragraph (each line
# indented by one blank, an empty line written as " .").
file(STRINGS "${LICENSE}" license_lines)
set(holder "")
set(license_text "")
set(in_text FALSE)
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(holder "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Permission is hereby granted")
    set(in_text TRUE)
  endif()
  if(in_text)
    if(line STREQUAL "")
      string(APPEND license_text " .\n")
    else()
      string(APPEND license_text " ${line}\n")
    endif()
  endif()
endforeach()
if(NOT holder OR NOT license_text)
  message(FATAL_ERROR "${LICENSE} is not the MIT licence with a copyright line")
endif()
file(WRITE "${OUTPUT}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Dicewright
Upstream-Contact: ${MAINTAINER}

Files: *
Copyright: ${holder}
License: Expat

License: Expat
${license_text}")
