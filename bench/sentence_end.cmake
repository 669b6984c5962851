# The sound heard past sentence ends, on both engines (SDL's disk driver).
sonvera_bench(sentence_end_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sentence_end_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/playback/engines/EnginePlayer.cpp
    ${CMAKE_SOURCE_DIR}/tests/playback/engines/HeardEnds.cpp
    ${CMAKE_SOURCE_DIR}/tests/playback/player/PlayerFakes.cpp
  LIBS sonvera_playback sonvera_testsupport sonvera_benchmain_widgets)
add_dependencies(sentence_end_bench sonvera_filter_file)
