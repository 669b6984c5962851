sonvera_fuzz(fuzz_bass_index SOURCES ${CMAKE_CURRENT_LIST_DIR}/bass_index_fuzz.cpp
  LIBS sonvera_platform_bass)
add_dependencies(fuzz_all fuzz_bass_index)
