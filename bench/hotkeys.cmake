sonvera_bench(hotkeys_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/hotkeys_bench.cpp
  LIBS sonvera_shell_hotkeys_core sonvera_benchmain_core)
target_compile_definitions(hotkeys_bench PRIVATE
  SONVERA_DEFAULT_HKEY="${CMAKE_SOURCE_DIR}/resources/system/hotkey/default.Hkey")
