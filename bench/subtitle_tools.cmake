# The batch converter on 1,000 LRC and SAMI files of a folder tree, search and run.
sonvera_bench(subtitle_tools_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/subtitle_tools_bench.cpp
  LIBS sonvera_tools_convert_core sonvera_benchmain_core)
