sonvera_fuzz(fuzz_handoff_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/handoff_frame_fuzz.cpp
  LIBS sonvera_platform_win)
add_dependencies(fuzz_all fuzz_handoff_frame)
