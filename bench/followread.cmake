# Recording the learner: from the record switch to the first captured sample in
# the file (SDL's disk driver as the microphone, the settings form's 10 ms buffer).
sonvera_bench(followread_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/followread_bench.cpp
  LIBS sonvera_audio_analysis_followread sonvera_filters sonvera_testsupport
    sonvera_benchmain_core)
