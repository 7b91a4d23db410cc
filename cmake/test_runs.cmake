# Included by a tree's tests: its build stops when a GoogleTest test is picked
# by none of the tree's CTest runs, or a run's filter names a test that is not
# there (a rename took it out), as test_runs.py explains. The targets are
# listed once every folder of the tree has added its own.
function(tervalen_targets_below folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${below})
    tervalen_targets_below(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tervalen_write_test_targets)
  tervalen_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(lines "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
      set(name ${target})
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    string(APPEND lines "${target}\t${type}\t${name}${CMAKE_EXECUTABLE_SUFFIX}\t${folder}\t${sources}\t${links}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/test_targets.tsv "${lines}")
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tervalen_write_test_targets)
if(WIN32)
  set(TERVALEN_TEST_PLATFORM WIN32)
else()
  set(TERVALEN_TEST_PLATFORM ${CMAKE_SYSTEM_NAME})
endif()
add_custom_target(test_runs ALL
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/test_runs.py ${TERVALEN_TEST_PLATFORM}
    ${CMAKE_BINARY_DIR}/test_targets.tsv ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}
  COMMENT "Checking that every test is picked by the runs written for it"
  VERBATIM)
