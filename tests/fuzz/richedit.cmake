sonvera_fuzz(fuzz_rtf_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/rtf_reader_fuzz.cpp
  LIBS sonvera_platform_richedit_core)
add_dependencies(fuzz_all fuzz_rtf_reader)
