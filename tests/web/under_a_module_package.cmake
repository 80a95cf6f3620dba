# Runs the node scripts of the browser build from a folder below a package.json that says
# "type": "module", as a project that holds this one might: the page is made, the unit tests
# and a test of the page run. The folder is removed at the end, however it ends.
#   cmake -DNODE=... -DSOURCE_DIR=... -DPROGRAM=dicewright.js -DVERSION=... -DUNIT_TESTS=...
#     -DFOLDER=...
#     -P under_a_module_package.cmake
# (the page test's environment comes from the test)

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/web ${FOLDER}/tests)
file(WRITE ${FOLDER}/package.json "{\"type\": \"module\"}\n")
file(COPY ${SOURCE_DIR}/web/build_page.cjs ${SOURCE_DIR}/web/page.html ${SOURCE_DIR}/web/page.js
  ${SOURCE_DIR}/web/notices DESTINATION ${FOLDER}/web)
get_filename_component(program_dir ${PROGRAM} DIRECTORY)
get_filename_component(unit_tests_dir ${UNIT_TESTS} DIRECTORY)
get_filename_component(unit_tests_name ${UNIT_TESTS} NAME_WE)
file(COPY ${SOURCE_DIR}/tests/web/page_test.cjs ${SOURCE_DIR}/tests/web/page_support.cjs
  ${UNIT_TESTS} ${unit_tests_dir}/${unit_tests_name}.wasm DESTINATION ${FOLDER}/tests)

set(page ${FOLDER}/dicewright.html)
set(failed)
# Runs one step unless one before has failed; the folder goes at the end in any case.
function(step name)
  if(NOT failed)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      set(failed "${name} failed (${status})" PARENT_SCOPE)
    endif()
  endif()
endfunction()
step("making the page"
  ${NODE} ${FOLDER}/web/build_page.cjs ${FOLDER}/web/page.html ${FOLDER}/web/page.js
  $ENV{NODE_PATH}/@xterm/xterm ${PROGRAM} ${program_dir}/dicewright.wasm ${SOURCE_DIR}/LICENSE
  ${FOLDER}/web/notices ${VERSION} ${page})
step("the unit tests"
  ${NODE} --no-experimental-fetch ${FOLDER}/tests/${unit_tests_name}.cjs --gtest_brief=1)
step("a test of the page"
  ${CMAKE_COMMAND} -E env DICEWRIGHT_PAGE=${page}
  ${NODE} --test --test-name-pattern=^the.page.works.from.a.web.server
  ${FOLDER}/tests/page_test.cjs)
file(REMOVE_RECURSE ${FOLDER})
if(failed)
  message(FATAL_ERROR "Below a package.json of \"type\": \"module\", ${failed}")
endif()
