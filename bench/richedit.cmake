sonvera_bench(richedit_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/richedit_bench.cpp
  LIBS sonvera_platform_richedit sonvera_benchmain_widgets)
