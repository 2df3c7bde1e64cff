# Runs the layer check over the tree `wrong/`, whose files each hold includes that the layer
# table forbids beside ones it allows, and passes only when the check fails naming exactly the
# forbidden ones, listed in wrong_includes.txt: an include from a layer above, from a game folder
# into a backend, SDL or SQLite outside their folders, a folder missing from the table.
#
# Variables: CHECK (CheckLayers.cmake), TABLE (the Markdown file of the table).
cmake_minimum_required(VERSION 3.22)

execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCES=${CMAKE_CURRENT_LIST_DIR}/wrong
                        -D TABLE=${TABLE} -P ${CHECK}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
string(APPEND output "${errors}")
if(status EQUAL 0)
  message(FATAL_ERROR "the layer check passed a tree of wrong includes:\n${output}")
endif()

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/wrong_includes.txt expected)
string(REGEX MATCHALL "\n    [^\n]+" reported "${output}")
list(TRANSFORM reported REPLACE "^\n    " "")
foreach(fault IN LISTS expected)
  if(NOT fault IN_LIST reported)
    message(FATAL_ERROR "the layer check did not report: ${fault}\nIt said:\n${output}")
  endif()
endforeach()
foreach(fault IN LISTS reported)
  if(NOT fault IN_LIST expected)
    message(FATAL_ERROR "the layer check reported an allowed include: ${fault}\nIt said:\n${output}")
  endif()
endforeach()
