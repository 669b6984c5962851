sonvera_bench(aatext_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/aatext_bench.cpp
  LIBS sonvera_aatext_controls sonvera_benchmain_widgets)
