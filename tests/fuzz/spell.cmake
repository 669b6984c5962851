sonvera_fuzz(fuzz_spell_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/spell_settings_fuzz.cpp
  LIBS sonvera_platform_spell_core)
add_dependencies(fuzz_all fuzz_spell_settings)
