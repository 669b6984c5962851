sonvera_fuzz(fuzz_mediaopts SOURCES ${CMAKE_CURRENT_LIST_DIR}/mediaopts_fuzz.cpp
  LIBS sonvera_foundation_core)
add_dependencies(fuzz_all fuzz_mediaopts)
