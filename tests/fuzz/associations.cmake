sonvera_fuzz(fuzz_registry_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/registry_store_fuzz.cpp
  LIBS sonvera_shell_associations_core)
add_dependencies(fuzz_all fuzz_registry_store)
