sonvera_fuzz(fuzz_vobsub SOURCES ${CMAKE_CURRENT_LIST_DIR}/vobsub_fuzz.cpp
  LIBS sonvera_tools_vobsub_core)
add_dependencies(fuzz_all fuzz_vobsub)
