# Find and replace, undo and the multi-file time shift over 10,000 rows.
sonvera_bench(subtitle_edit_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/subtitle_edit_bench.cpp
  LIBS sonvera_subtitle_views_search_core sonvera_subtitle_views_undo_core
    sonvera_subtitle_views_timing_core sonvera_benchmain_core)
