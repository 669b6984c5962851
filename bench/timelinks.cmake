sonvera_bench(timelinks_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/timelinks_bench.cpp
  LIBS sonvera_subtitles_notes)
