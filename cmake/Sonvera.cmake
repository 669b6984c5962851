# Shared helpers for the folder CMake files.

set(SONVERA_WARNINGS -Wall -Wextra)

# Build speed. Every library and test program builds in unity batches (a batch of sources
# compiled as one), so the file-local names of one target's sources must not clash; CI builds
# each target as a single batch, which is where a clash shows first. Shared precompiled
# headers take a third off a whole build's compile time on GCC 12 (scripts/test uses them); they
# are off by default because ccache caches nothing that uses one unless told to be sloppy.
option(SONVERA_PCH "Precompiled headers shared between targets of one kind (GCC)" OFF)
option(SONVERA_UNITY "Unity builds of the libraries and test programs" ON)
set(SONVERA_UNITY_BATCH 8 CACHE STRING "Sources per unity translation unit (0: a whole target in one)")
set(SONVERA_DEBUG_INFO full CACHE STRING
  "Debug information: full (-g), light (-g1: lines and functions, enough for backtraces) or none")
set_property(CACHE SONVERA_DEBUG_INFO PROPERTY STRINGS full light none)
set(debug_flag_light -g1)
set(debug_flag_none -g0)
if(DEFINED debug_flag_${SONVERA_DEBUG_INFO})
  foreach(lang C CXX)
    foreach(config DEBUG RELWITHDEBINFO)
      string(REGEX REPLACE "(^| )-g( |$)" "\\1${debug_flag_${SONVERA_DEBUG_INFO}}\\2"
        CMAKE_${lang}_FLAGS_${config} "${CMAKE_${lang}_FLAGS_${config}}")
    endforeach()
  endforeach()
endif()

# The test programs' own sources (fixtures and assertions, not the code under test) can build
# with less optimization: -O0 compiles them in half the time of -O1. scripts/test uses it.
set(SONVERA_TEST_OPT "" CACHE STRING "Optimization flags for test sources, e.g. -O0 (empty: the build type's)")
separate_arguments(SONVERA_TEST_OPT_FLAGS UNIX_COMMAND "${SONVERA_TEST_OPT}")

# Threads for every target: some packages' flags bring -pthread, which defines _REENTRANT, and a
# shared precompiled header needs every target to define the same macros.
add_compile_options(-pthread)
add_link_options(-pthread)

# The LLVM linker when present: links the test programs several times faster than ld.bfd.
find_program(SONVERA_LLD ld.lld)
if(SONVERA_LLD)
  add_link_options(-fuse-ld=lld)
endif()

set(SONVERA_PCH_STD <algorithm> <array> <cstring> <functional> <memory> <optional> <string>
  <utility> <vector>)
set(SONVERA_PCH_CORE ${SONVERA_PCH_STD} <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QObject> <QString> <QStringList> <QtGlobal>)
set(SONVERA_PCH_GUI ${SONVERA_PCH_CORE} <QColor> <QFont> <QImage> <QPainter>)
set(SONVERA_PCH_WIDGETS ${SONVERA_PCH_GUI} <QApplication> <QWidget>)
set(SONVERA_PCH_TEST_CORE ${SONVERA_PCH_CORE} <QTemporaryDir> <gmock/gmock.h> <gtest/gtest.h>)
set(SONVERA_PCH_TEST_WIDGETS ${SONVERA_PCH_WIDGETS} <QTemporaryDir> <gmock/gmock.h> <gtest/gtest.h>)
set(SONVERA_PCH_LIBS_CORE Qt6::Core)
set(SONVERA_PCH_LIBS_GUI Qt6::Gui)
set(SONVERA_PCH_LIBS_WIDGETS Qt6::Widgets)
set(SONVERA_PCH_LIBS_TEST_CORE Qt6::Core GTest::gtest GTest::gmock)
set(SONVERA_PCH_LIBS_TEST_WIDGETS Qt6::Widgets GTest::gtest GTest::gmock)

# sonvera_speed(target CORE|GUI|WIDGETS|TEST_CORE|TEST_WIDGETS [UNITY]): the shared precompiled
# header of that kind, and a unity build when asked for. The header is made once per kind by a
# target of its own with the same flags, which the others reuse.
function(sonvera_speed target kind)
  cmake_parse_arguments(ARG "UNITY" "" "" ${ARGN})
  if(SONVERA_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(donor sonvera_pch_${kind})
    string(TOLOWER ${donor} donor)
    if(NOT TARGET ${donor})
      set(source ${CMAKE_BINARY_DIR}/${donor}.cpp)
      if(NOT EXISTS ${source})
        file(WRITE ${source} "// Only carries the precompiled header that other targets reuse.\n")
      endif()
      add_library(${donor} STATIC ${source})
      set_target_properties(${donor} PROPERTIES AUTOMOC OFF)
      target_link_libraries(${donor} PRIVATE ${SONVERA_PCH_LIBS_${kind}})
      target_precompile_headers(${donor} PRIVATE ${SONVERA_PCH_${kind}})
      if(kind MATCHES "^TEST_")
        target_compile_options(${donor} PRIVATE ${SONVERA_TEST_OPT_FLAGS})
      endif()
    endif()
    if(kind MATCHES "^TEST_")
      # The header was made with GoogleTest's threading defined; so is every user of it.
      target_compile_definitions(${target} PRIVATE GTEST_HAS_PTHREAD=1)
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    # A precompiled header the compiler can't use is otherwise skipped without a word.
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
  if(ARG_UNITY AND SONVERA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${SONVERA_UNITY_BATCH})
  endif()
endfunction()

# sonvera_moc(target sources...): runs moc only for a target whose sources, or the headers of
# the same name beside them (what AUTOMOC scans), declare a Q_OBJECT, Q_GADGET or Q_NAMESPACE.
# Most targets have none, and the moc step and its empty object cost every target a few seconds.
# A class that has one includes its "moc_<Class>.cpp" at the end of its source, so the
# meta-object code compiles inside the target's unity unit rather than in a unit of its own.
function(sonvera_moc target)
  foreach(source IN LISTS ARGN)
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(stem ${path} NAME_WLE)
    get_filename_component(dir ${path} DIRECTORY)
    foreach(file IN ITEMS ${path} ${dir}/${stem}.h)
      if(EXISTS ${file})
        file(STRINGS ${file} hits REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
        if(hits)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# sonvera_library(name [CORE] SOURCES ... LIBS ...)
# CORE libraries link Qt Core only, so a stray Widgets or Gui include fails to build.
function(sonvera_library name)
  cmake_parse_arguments(ARG "CORE" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  sonvera_moc(${name} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${SONVERA_WARNINGS})
  if(ARG_CORE)
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
    set(kind CORE)
  else()
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_LIBS})
    set(kind WIDGETS)
  endif()
  sonvera_speed(${name} ${kind} UNITY)
endfunction()

# sonvera_test(folder [WIDGETS] SOURCES ... LIBS ...): one GoogleTest binary per
# source folder. WIDGETS runs it under a QApplication (offscreen).
function(sonvera_test folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  set(target test_${folder})
  add_executable(${target} ${ARG_SOURCES})
  sonvera_moc(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_options(${target} PRIVATE ${SONVERA_WARNINGS} ${SONVERA_TEST_OPT_FLAGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(ARG_WIDGETS)
    set(test_main sonvera_testmain_widgets)
    set(kind TEST_WIDGETS)
  else()
    set(test_main sonvera_testmain_core)
    set(kind TEST_CORE)
    set_property(GLOBAL APPEND PROPERTY SONVERA_CORE_TESTS ${target})
  endif()
  sonvera_speed(${target} ${kind} UNITY)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${test_main} sonvera_testsupport
    GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    SONVERA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    SONVERA_PROGRAM_DIR="${SONVERA_PROGRAM_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # One value each: a list here would keep only its first item.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
endfunction()

# sonvera_bench(name SOURCES ... LIBS ...): the benchmark's own sources take SONVERA_TEST_OPT too
# (scripts/test only compiles them); time them from a build without it.
function(sonvera_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sonvera_moc(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_options(${name} PRIVATE ${SONVERA_WARNINGS} ${SONVERA_TEST_OPT_FLAGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # Widgets for every benchmark, so that all share the one precompiled header of their kind.
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Qt6::Widgets)
  sonvera_speed(${name} TEST_WIDGETS)
endfunction()

# sonvera_fuzz(name SOURCES ... LIBS ...): a libFuzzer target (clang builds only).
function(sonvera_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  sonvera_moc(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_compile_options(${name} PRIVATE ${SONVERA_WARNINGS} -fsanitize=fuzzer,address,undefined)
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

# sonvera_link_closure(target out): every library `target` links, directly or through others, by
# the name it is linked with.
function(sonvera_link_closure target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    if(TARGET ${item})
      get_target_property(type ${item} TYPE)
      set(libs)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(libs ${item} LINK_LIBRARIES)
      endif()
      get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
      foreach(lib IN LISTS libs interface)
        if(lib AND NOT lib MATCHES "-NOTFOUND$")
          list(APPEND todo ${lib})
        endif()
      endforeach()
    endif()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
