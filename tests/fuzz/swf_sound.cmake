sonvera_fuzz(fuzz_swf_sound SOURCES ${CMAKE_CURRENT_LIST_DIR}/swf_sound_fuzz.cpp
  LIBS sonvera_export_flash)
add_dependencies(fuzz_all fuzz_swf_sound)
