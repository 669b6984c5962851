# Decoding and seeking through the filter graph, against the ffmpeg command.
sonvera_bench(media_bench
  SOURCES media_bench.cpp ${CMAKE_SOURCE_DIR}/tests/platform/dshow/GraphTestKit.cpp
  LIBS sonvera_filters sonvera_dshow sonvera_testsupport sonvera_benchmain_core)
target_include_directories(media_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform/dshow)
