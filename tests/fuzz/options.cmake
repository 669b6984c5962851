sonvera_fuzz(fuzz_options SOURCES ${CMAKE_CURRENT_LIST_DIR}/options_fuzz.cpp
  LIBS sonvera_shell_options_core)
add_dependencies(fuzz_all fuzz_options)
