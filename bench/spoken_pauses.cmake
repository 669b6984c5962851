# Sentences of an hour of spoken lessons and of 300 recorded prompts of a human voice found by the
# pause cutter, beside ffmpeg's silencedetect.
sonvera_bench(spoken_pauses_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/spoken_pauses_bench.cpp
  LIBS sonvera_audio_analysis sonvera_testsupport sonvera_benchmain_core)
