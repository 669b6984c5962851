# Listing a favourite folder with its companion marks, beside find | sort -f.
sonvera_bench(favourites_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/favourites_bench.cpp
  LIBS sonvera_shell_favourites_core sonvera_benchmain_core)
