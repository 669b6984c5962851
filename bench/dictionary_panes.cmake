# The dictionary centre's preload of a subtitle, a sentence page and the words
# profile, against sdcv looking up the same words.
sonvera_bench(dictionary_panes_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dictionary_panes_bench.cpp
  LIBS sonvera_dictionary_panes sonvera_testsupport_stardict sonvera_benchmain_widgets)
