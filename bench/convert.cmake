# Decoding a 1-hour MP3 into the WAV writer through the conversion graph and
# through the BASS engine, against `ffmpeg -i in.mp3 -f wav out.wav` in the
# same run; the queue hand-over; cancelling; a 10-minute Flash movie's sound.
sonvera_bench(convert_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/convert_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/export/flash/SwfBuilder.cpp
  LIBS sonvera_export_flash sonvera_export_mpeg sonvera_testsupport sonvera_benchmain_core)
add_dependencies(convert_bench sonvera_filter_file)
target_compile_definitions(convert_bench PRIVATE SONVERA_PROGRAM_DIR="${SONVERA_PROGRAM_DIR}")
