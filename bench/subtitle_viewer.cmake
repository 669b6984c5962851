sonvera_bench(subtitle_viewer_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/subtitle_viewer_bench.cpp
  LIBS sonvera_subtitle_views_viewer_core sonvera_benchmain_core)
