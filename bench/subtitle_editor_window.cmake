# The subtitle editor window on a 10,000-row subtitle: reset and fill, moving rows, the playing row.
sonvera_bench(subtitle_editor_window_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/subtitle_editor_window_bench.cpp
  LIBS sonvera_subtitle_views_editor sonvera_benchmain_widgets)
