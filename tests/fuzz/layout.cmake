sonvera_fuzz(fuzz_layout SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_fuzz.cpp
  LIBS sonvera_foundation)
add_dependencies(fuzz_all fuzz_layout)
sonvera_fuzz(fuzz_lang SOURCES ${CMAKE_CURRENT_LIST_DIR}/lang_fuzz.cpp LIBS sonvera_foundation)
add_dependencies(fuzz_all fuzz_lang)
sonvera_fuzz(fuzz_font_effect SOURCES ${CMAKE_CURRENT_LIST_DIR}/font_effect_fuzz.cpp
  LIBS sonvera_aatext)
add_dependencies(fuzz_all fuzz_font_effect)
