sonvera_fuzz(fuzz_ini SOURCES ${CMAKE_CURRENT_LIST_DIR}/ini_fuzz.cpp LIBS sonvera_foundation_core)
add_dependencies(fuzz_all fuzz_ini)
