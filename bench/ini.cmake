sonvera_bench(ini_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ini_bench.cpp LIBS sonvera_foundation_core sonvera_benchmain_core)
