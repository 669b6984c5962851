# Scanning the frames of a 2-hour MP3, against ffprobe counting its packets.
sonvera_bench(mpeg_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/mpeg_bench.cpp
  LIBS sonvera_export_mpeg sonvera_testsupport sonvera_benchmain_core)
