sonvera_fuzz(fuzz_hkey SOURCES ${CMAKE_CURRENT_LIST_DIR}/hkey_fuzz.cpp LIBS sonvera_shell_hotkeys_core)
add_dependencies(fuzz_all fuzz_hkey)
