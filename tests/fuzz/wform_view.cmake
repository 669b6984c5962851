sonvera_fuzz(fuzz_wform_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/wform_view_fuzz.cpp
  LIBS sonvera_audio_analysis_waveview)
add_dependencies(fuzz_all fuzz_wform_view)
