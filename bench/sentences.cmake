# The sentence exports on a 1-hour MP3: 500 sentences copied frame by frame
# beside mp3splt splitting at the same times (a cue file), 100 sentences
# re-encoded beside ffmpeg encoding the same ranges, and the one-file export
# with the re-timing of 1,000 rows.
sonvera_bench(sentences_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/sentences_bench.cpp
  LIBS sonvera_export_sentences_core sonvera_testsupport sonvera_benchmain_core)
add_dependencies(sentences_bench sonvera_filter_file)
target_compile_definitions(sentences_bench PRIVATE SONVERA_PROGRAM_DIR="${SONVERA_PROGRAM_DIR}")
