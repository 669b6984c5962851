sonvera_fuzz(fuzz_swf SOURCES ${CMAKE_CURRENT_LIST_DIR}/swf_fuzz.cpp LIBS sonvera_platform_bass)
add_dependencies(fuzz_all fuzz_swf)
sonvera_fuzz(fuzz_swf_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/swf_file_fuzz.cpp
  LIBS sonvera_playback_core)
add_dependencies(fuzz_all fuzz_swf_file)
