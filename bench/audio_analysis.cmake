# Volume envelope and sentence cutting of an hour of sound.
sonvera_bench(audio_analysis_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/audio_analysis_bench.cpp
  LIBS sonvera_audio_analysis sonvera_benchmain_core)
