sonvera_bench(subtitles_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/subtitles_bench.cpp
  LIBS sonvera_subtitles_core)
