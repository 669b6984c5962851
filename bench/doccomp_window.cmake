# The compare window's run on a 30,000-character dictation: the comparison and the result shown.
sonvera_bench(doccomp_window_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/doccomp_window_bench.cpp
  LIBS sonvera_tools_doccomp sonvera_benchmain_widgets)
