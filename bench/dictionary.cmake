# Opening and looking up a 100,000-word StarDict dictionary, against sdcv.
sonvera_bench(dictionary_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dictionary_bench.cpp
  LIBS sonvera_dictionary_core sonvera_testsupport_stardict sonvera_benchmain_core)
