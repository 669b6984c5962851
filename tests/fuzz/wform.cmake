sonvera_fuzz(fuzz_wform SOURCES ${CMAKE_CURRENT_LIST_DIR}/wform_fuzz.cpp LIBS sonvera_audio_analysis)
add_dependencies(fuzz_all fuzz_wform)
