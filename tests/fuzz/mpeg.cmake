sonvera_fuzz(fuzz_mpeg_frames SOURCES ${CMAKE_CURRENT_LIST_DIR}/mpeg_frames_fuzz.cpp
  LIBS sonvera_export_mpeg)
add_dependencies(fuzz_all fuzz_mpeg_frames)
