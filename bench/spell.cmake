sonvera_bench(spell_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/spell_bench.cpp
  LIBS sonvera_notes_core sonvera_platform_spell sonvera_benchmain_widgets)
