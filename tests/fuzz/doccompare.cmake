sonvera_fuzz(fuzz_doccompare SOURCES ${CMAKE_CURRENT_LIST_DIR}/doccompare_fuzz.cpp
  LIBS sonvera_doccompare)
add_dependencies(fuzz_all fuzz_doccompare)
