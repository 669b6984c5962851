sonvera_fuzz(fuzz_media_source SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_source_fuzz.cpp
  LIBS sonvera_filters)
add_dependencies(fuzz_all fuzz_media_source)
sonvera_fuzz(fuzz_subtitle_cues SOURCES ${CMAKE_CURRENT_LIST_DIR}/subtitle_cues_fuzz.cpp
  LIBS sonvera_filters_subtitle)
add_dependencies(fuzz_all fuzz_subtitle_cues)
