sonvera_bench(doccompare_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/doccompare_bench.cpp
  LIBS sonvera_tools_compare sonvera_benchmain_core)
