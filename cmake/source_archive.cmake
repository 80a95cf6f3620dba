# Packs the source archive of a release, dicewright-VERSION.tar.gz: the files git tracks, as
# of the last commit, in a folder of the same name, and nothing else (no build folder, no
# untracked files). Run as a script:
#   cmake -DSOURCE=folder -DVERSION=x.y.z -DOUTPUT=folder -P source_archive.cmake

foreach(variable SOURCE VERSION OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "source_archive.cmake needs -D${variable}=...")
  endif()
endforeach()

find_program(GIT git)
if(NOT GIT)
  message(FATAL_ERROR "The source archive is made by git, which is not installed.")
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE} rev-parse --is-inside-work-tree
  RESULT_VARIABLE not_a_work_tree OUTPUT_QUIET ERROR_QUIET)
if(not_a_work_tree)
  message(FATAL_ERROR "${SOURCE} is not a git work tree: the source archive is made from one.")
endif()

# What is committed is what is packed; say so when tracked files have changed since.
execute_process(COMMAND ${GIT} -C ${SOURCE} status --porcelain --untracked-files=no
  OUTPUT_VARIABLE changed)
if(changed)
  message(WARNING "Tracked files have uncommitted changes; the archive holds the last commit:\n"
    "${changed}")
endif()

set(name dicewright-${VERSION})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(
  COMMAND ${GIT} -C ${SOURCE} archive --format=tar.gz --prefix=${name}/
    --output=${OUTPUT}/${name}.tar.gz HEAD
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "git archive could not pack ${name}.tar.gz")
endif()
message(STATUS "Packed ${OUTPUT}/${name}.tar.gz")
