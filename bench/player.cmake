sonvera_bench(player_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/player_bench.cpp ${CMAKE_SOURCE_DIR}/tests/playback/player/PlayerFakes.cpp
  LIBS sonvera_playback sonvera_testsupport sonvera_benchmain_widgets)
add_dependencies(player_bench sonvera_filter_file)
