sonvera_bench(open_flow_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/open_flow_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/shell/main_window/MainWindowRig.cpp
  LIBS sonvera_shell_main_window sonvera_testsupport sonvera_benchmain_widgets)
add_dependencies(open_flow_bench sonvera_resources sonvera_filter_file)
target_compile_definitions(open_flow_bench PRIVATE SONVERA_PROGRAM_DIR="${SONVERA_PROGRAM_DIR}")
