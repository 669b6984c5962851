sonvera_bench(doccompare_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/doccompare_bench.cpp
  LIBS sonvera_doccompare sonvera_benchmain_core)
