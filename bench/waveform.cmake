# Generating the waveform of a 1-hour MP3 (CBR stereo and VBR mono) with the
# band-pass off and on (the BASS MP3 converter the generator picks for ".mp3")
# against our own decode of the file and `ffmpeg -i in.mp3 -f null -` in the
# same run, and cancelling it; the waveform view's timer tick, page
# change at 1,600 px and drag step with 200 marks on the page.
sonvera_bench(waveform_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/waveform_bench.cpp
    ${CMAKE_SOURCE_DIR}/tests/playback/player/PlayerFakes.cpp
  LIBS sonvera_export_generator sonvera_audio_analysis_waveview_forms sonvera_testsupport
    sonvera_benchmain_widgets)
add_dependencies(waveform_bench sonvera_filter_file)
target_compile_definitions(waveform_bench PRIVATE SONVERA_PROGRAM_DIR="${SONVERA_PROGRAM_DIR}")
