sonvera_fuzz(fuzz_lrc_trimmer SOURCES ${CMAKE_CURRENT_LIST_DIR}/lrc_trimmer_fuzz.cpp
  LIBS sonvera_tools_lrctrim_core)
add_dependencies(fuzz_all fuzz_lrc_trimmer)
