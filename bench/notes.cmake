sonvera_bench(notes_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/notes_bench.cpp
  LIBS sonvera_notes_core sonvera_benchmain_core)
