# A burst of starts handing their lesson files to the running program (real
# processes of the built program).
sonvera_bench(handoff_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/handoff_bench.cpp
  LIBS sonvera_foundation sonvera_testsupport sonvera_benchmain_core)
add_dependencies(handoff_bench sonvera)
target_compile_definitions(handoff_bench PRIVATE SONVERA_PROGRAM_DIR="${SONVERA_PROGRAM_DIR}")
