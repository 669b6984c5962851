sonvera_fuzz(fuzz_plan SOURCES ${CMAKE_CURRENT_LIST_DIR}/plan_fuzz.cpp LIBS sonvera_playback_study_bar_core)
add_dependencies(fuzz_all fuzz_plan)
