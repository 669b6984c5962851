# The subtitle editor: comparing a dictated subtitle with its reference.
sonvera_bench(subtitle_editor_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/subtitle_editor_bench.cpp
  LIBS sonvera_subtitle_views_editor_core sonvera_benchmain_core)
