# The check-byte matcher alone: the rest of the graph library needs no fuzzing build.
sonvera_fuzz(fuzz_check_bytes
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/graph_fuzz.cpp ${CMAKE_SOURCE_DIR}/playback/graph/MatchCheckBytes.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_check_bytes PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(fuzz_all fuzz_check_bytes)
