# The game program.
add_executable(wildscope main.cpp)
target_link_libraries(wildscope PRIVATE game_types game_all platform_app CLI11::CLI11)
target_compile_definitions(wildscope PRIVATE
  WILDSCOPE_SOURCE_CONTENT="${WILDSCOPE_SOURCE_CONTENT}"
  WILDSCOPE_BUILD_CONTENT="${WILDSCOPE_BUILD_CONTENT}")
set_target_properties(wildscope PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
