sonvera_fuzz(fuzz_dictzip SOURCES ${CMAKE_CURRENT_LIST_DIR}/dictzip_fuzz.cpp
  LIBS sonvera_dictionary_core)
add_dependencies(fuzz_all fuzz_dictzip)
sonvera_fuzz(fuzz_stardict
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stardict_fuzz.cpp ${CMAKE_SOURCE_DIR}/tests/support/StarDictWriter.cpp
  LIBS sonvera_dictionary_core)
target_include_directories(fuzz_stardict PRIVATE ${CMAKE_SOURCE_DIR}/tests)
add_dependencies(fuzz_all fuzz_stardict)
