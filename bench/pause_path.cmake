# Finding the sentences of an hour of spoken lesson as a learner does (the
# waveform generator's file, then the timeline cut from it) from a WAV and an
# MP3, mono and stereo, against ffmpeg's silencedetect on the same file in the
# same run; the waveform alone against ffmpeg decoding the file to nothing.
sonvera_bench(pause_path_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/pause_path_bench.cpp
  LIBS sonvera_export_generator sonvera_testsupport sonvera_benchmain_core)
add_dependencies(pause_path_bench sonvera_filter_file)
target_compile_definitions(pause_path_bench PRIVATE SONVERA_PROGRAM_DIR="${SONVERA_PROGRAM_DIR}")
