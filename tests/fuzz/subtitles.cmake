sonvera_fuzz(fuzz_subtitles SOURCES ${CMAKE_CURRENT_LIST_DIR}/subtitles_fuzz.cpp
  LIBS sonvera_subtitles_core)
add_dependencies(fuzz_all fuzz_subtitles)
