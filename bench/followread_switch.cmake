# The record switch of the follow-read window as the learner presses it: the
# settings form prepared, the next file chosen, the recording started, until
# the first captured sample is in the file (SDL's disk driver as microphone).
sonvera_bench(followread_switch_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/followread_switch_bench.cpp
  LIBS sonvera_audio_analysis_followread_setup sonvera_filters sonvera_testsupport
    sonvera_benchmain_widgets)
