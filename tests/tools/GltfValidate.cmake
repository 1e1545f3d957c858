# Every generated model passes the glTF validator with no error and no warning:
# cmake -DVALIDATOR=... -DDIR=<content>/models -P GltfValidate.cmake
execute_process(COMMAND "${VALIDATOR}" "${DIR}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCH "\"files\":([0-9]+),\"errors\":([0-9]+),\"warnings\":([0-9]+)" totals "${out}")
if(NOT totals)
  message(FATAL_ERROR "the validator gave no totals (exit ${code})\n${out}\n${err}")
endif()
if(NOT CMAKE_MATCH_2 EQUAL 0 OR NOT CMAKE_MATCH_3 EQUAL 0 OR CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "${CMAKE_MATCH_1} files, ${CMAKE_MATCH_2} errors, ${CMAKE_MATCH_3} warnings\n${out}")
endif()
message(STATUS "${CMAKE_MATCH_1} models, no error, no warning")
