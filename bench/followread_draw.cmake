# The learner's waveform drawn live while recording: each tick of the live
# draw on a recording growing to 30 s (read, peaks, scaling and the paint).
sonvera_bench(followread_draw_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/followread_draw_bench.cpp
  LIBS sonvera_audio_analysis_followread_forms sonvera_testsupport sonvera_benchmain_widgets)
