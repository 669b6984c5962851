sonvera_fuzz(fuzz_media_source SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_source_fuzz.cpp
  LIBS sonvera_filters)
add_dependencies(fuzz_all fuzz_media_source)
