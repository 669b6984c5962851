sonvera_fuzz(fuzz_timelinks SOURCES ${CMAKE_CURRENT_LIST_DIR}/timelinks_fuzz.cpp
  LIBS sonvera_subtitles_notes)
add_dependencies(fuzz_all fuzz_timelinks)
sonvera_fuzz(fuzz_notes SOURCES ${CMAKE_CURRENT_LIST_DIR}/notes_fuzz.cpp
  LIBS sonvera_subtitles_notes)
add_dependencies(fuzz_all fuzz_notes)
