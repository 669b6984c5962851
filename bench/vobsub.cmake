# Time codes of a 2-hour VobSub subtitle, against ffprobe listing its packets.
sonvera_bench(vobsub_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vobsub_bench.cpp
  LIBS sonvera_tools_vobsub_core sonvera_testsupport_vobsub sonvera_benchmain_core)
