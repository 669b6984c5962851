# A key release through the application's event filter to the main window's
# command, on the shipped default hot-key table.
sonvera_bench(main_window_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/shell/main_window/MainWindowRig.cpp
  LIBS sonvera_shell_main_window sonvera_benchmain_widgets)
add_dependencies(main_window_bench sonvera_resources)
target_compile_definitions(main_window_bench PRIVATE SONVERA_PROGRAM_DIR="${SONVERA_PROGRAM_DIR}")
