# The cover picture reader (manager/media/CoverPicture.h): built cases and files ffmpeg
# writes, compared with TagLib, and a fuzz target.
find_path(TAGLIB_INCLUDE_DIR taglib/fileref.h)
find_library(TAGLIB_LIBRARY tag)
if(NOT TAGLIB_INCLUDE_DIR OR NOT TAGLIB_LIBRARY)
  message(FATAL_ERROR "The cover picture tests need TagLib (libtag1-dev): run tools/setup")
endif()

plumora_native_test(cover_test cover_test.cpp tags_io.cpp ${PLUMORA_MEDIA_PORTABLE_SOURCES})
target_include_directories(cover_test PRIVATE ${TAGLIB_INCLUDE_DIR})
target_link_libraries(cover_test PRIVATE ${TAGLIB_LIBRARY})

plumora_fuzzer(fuzz_cover cover_fuzz.cpp ${PLUMORA_MEDIA_PORTABLE_SOURCES})
target_compile_options(fuzz_cover PRIVATE -fsanitize-coverage-ignorelist=${CMAKE_CURRENT_LIST_DIR}/tag_plumbing.ignorelist)
