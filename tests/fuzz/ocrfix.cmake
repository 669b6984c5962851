sonvera_fuzz(fuzz_ocr_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/ocr_rules_fuzz.cpp
  LIBS sonvera_tools_ocrfix_core)
add_dependencies(fuzz_all fuzz_ocr_rules)
