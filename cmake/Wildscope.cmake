# wildscope_library(NAME SOURCES... [LIBS ...]): one engine or game subsystem.
function(wildscope_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# wildscope_test(NAME SOURCES... [LIBS ...] [TIMEOUT S]): one GoogleTest program, its tests registered
# with CTest, each allowed S seconds (300 unless given).
function(wildscope_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    WILDSCOPE_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    WILDSCOPE_SOURCE_CONTENT="${WILDSCOPE_SOURCE_CONTENT}"
    WILDSCOPE_BUILD_CONTENT="${WILDSCOPE_BUILD_CONTENT}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt, in the given order first.
function(wildscope_add_subdirs)
  foreach(sub ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt")
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()

# wildscope_game_folder(NAME [LIBS ...]): a game subsystem library of every .cpp in the folder.
function(wildscope_game_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  wildscope_library(${name} SOURCES ${sources} LIBS platform_engine game_state ${ARG_LIBS})
endfunction()
