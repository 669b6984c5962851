sonvera_fuzz(fuzz_bass_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/bass_file_fuzz.cpp
  LIBS sonvera_platform_bass)
add_dependencies(fuzz_all fuzz_bass_file)
