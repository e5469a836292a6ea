# Tag readers (the portable parsers of manager/media): unit tests, a
# comparison with TagLib over a generated corpus, a fuzz target and a benchmark.
set(PLUMORA_TAG_SOURCES ${PLUMORA_MEDIA_PORTABLE_SOURCES})

plumora_native_test(tags_test tags_test.cpp tags_io.cpp ${PLUMORA_TAG_SOURCES})

plumora_fuzzer(fuzz_tags tags_fuzz.cpp ${PLUMORA_TAG_SOURCES})
# One target per format, each calling that format's reader alone (tag_<format>_fuzz.cpp),
# so that every reader gets the whole of a run and not the share the content sniffing
# of ReadTags leaves it.
foreach(format id3 mpeg ape asf matroska mp4 ogg flac riff tracker)
  plumora_fuzzer(fuzz_${format} tag_${format}_fuzz.cpp ${PLUMORA_TAG_SOURCES})
  target_compile_options(fuzz_${format}
                         PRIVATE -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/tag_plumbing.ignorelist)
endforeach()

# TagLib (Debian's libtag1-dev, which tools/setup installs) is the reference the core
# is compared with, and Python 3 with ffmpeg writes the corpus.
find_path(TAGLIB_INCLUDE_DIR taglib/fileref.h)
find_library(TAGLIB_LIBRARY tag)
find_package(Python3 COMPONENTS Interpreter)
if(NOT TAGLIB_INCLUDE_DIR OR NOT TAGLIB_LIBRARY OR NOT Python3_FOUND)
  message(FATAL_ERROR "The tag reader tests need TagLib (libtag1-dev) and Python 3: run tools/setup")
endif()

# The corpus is written anew by the first test that needs it; make_tag_cases.py adds the
# layouts only the native comparison needs (tracker modules, cut and displaced tags).
set(_corpus ${CMAKE_CURRENT_BINARY_DIR}/tag_corpus)
add_test(NAME tags_corpus
         COMMAND sh -c "rm -rf '${_corpus}' && '${Python3_EXECUTABLE}' '${PLUMORA_ROOT}/tests/manager/media/make_corpus.py' '${_corpus}' && '${Python3_EXECUTABLE}' '${CMAKE_CURRENT_LIST_DIR}/make_tag_cases.py' '${_corpus}'")
set_tests_properties(tags_corpus PROPERTIES FIXTURES_SETUP tag_corpus)

plumora_native_test(tags_taglib tags_taglib.cpp tags_io.cpp ${PLUMORA_TAG_SOURCES})
target_include_directories(tags_taglib PRIVATE ${TAGLIB_INCLUDE_DIR})
target_link_libraries(tags_taglib PRIVATE ${TAGLIB_LIBRARY})
set_tests_properties(tags_taglib PROPERTIES FIXTURES_REQUIRED tag_corpus ENVIRONMENT "PLUMORA_TAG_CORPUS=${_corpus}")

# Run by hand: tags_bench DIR (a corpus made with make_corpus.py --bench).
add_executable(tags_bench tags_bench.cpp tags_io.cpp ${PLUMORA_TAG_SOURCES})
target_include_directories(tags_bench PRIVATE ${PLUMORA_ROOT} ${PLUMORA_ROOT}/tests ${TAGLIB_INCLUDE_DIR})
target_compile_options(tags_bench PRIVATE -O2)
target_link_libraries(tags_bench PRIVATE ${TAGLIB_LIBRARY})

# Durations from the headers: built cases, and files of every format written by ffmpeg
# and measured by ffprobe (make_durations.py, anew by the first test that needs them).
set(_durations ${CMAKE_CURRENT_BINARY_DIR}/duration_corpus)
add_test(NAME durations_corpus
         COMMAND sh -c "rm -rf '${_durations}' && '${Python3_EXECUTABLE}' '${CMAKE_CURRENT_LIST_DIR}/make_durations.py' '${_durations}'")
set_tests_properties(durations_corpus PROPERTIES FIXTURES_SETUP duration_corpus)
plumora_native_test(duration_test duration_test.cpp tags_io.cpp ${PLUMORA_TAG_SOURCES})
set_tests_properties(duration_test PROPERTIES FIXTURES_REQUIRED duration_corpus
                     ENVIRONMENT "PLUMORA_DURATION_CORPUS=${_durations}")
