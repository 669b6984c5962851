sonvera_fuzz(fuzz_recording_wav SOURCES ${CMAKE_CURRENT_LIST_DIR}/recording_wav_fuzz.cpp
  LIBS sonvera_audio_analysis_followread)
add_dependencies(fuzz_all fuzz_recording_wav)
