# Shared helpers for the folder CMake files.

set(SONVERA_WARNINGS -Wall -Wextra)

# sonvera_library(name [CORE] SOURCES ... LIBS ...)
# CORE libraries link Qt Core only, so a stray Widgets or Gui include fails to build.
function(sonvera_library name)
  cmake_parse_arguments(ARG "CORE" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SONVERA_WARNINGS})
  if(ARG_CORE)
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_LIBS})
  endif()
endfunction()

# sonvera_test(folder [WIDGETS] SOURCES ... LIBS ...): one GoogleTest binary per
# source folder. WIDGETS runs it under a QApplication (offscreen).
function(sonvera_test folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  set(target test_${folder})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${target} PRIVATE ${SONVERA_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(ARG_WIDGETS)
    set(test_main sonvera_testmain_widgets)
  else()
    set(test_main sonvera_testmain_core)
  endif()
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${test_main} sonvera_testsupport
    GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    SONVERA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    SONVERA_PROGRAM_DIR="${SONVERA_PROGRAM_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# sonvera_bench(name SOURCES ... LIBS ...)
function(sonvera_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# sonvera_fuzz(name SOURCES ... LIBS ...): a libFuzzer target (clang builds only).
function(sonvera_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# sonvera_subfolders(part ...): adds a folder's parts, lower first (a part links
# only parts listed before it; scripts/check-layers reads this order).
macro(sonvera_subfolders)
  foreach(part IN ITEMS ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/CMakeLists.txt)
      add_subdirectory(${part})
    endif()
  endforeach()
endmacro()
