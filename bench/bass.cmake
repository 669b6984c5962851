sonvera_bench(bass_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bass_bench.cpp
  LIBS sonvera_platform_bass sonvera_testsupport)
