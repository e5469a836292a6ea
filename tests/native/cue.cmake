# CUE sheet scanner: unit tests and fuzz target.
plumora_native_test(cue_test ${PLUMORA_ROOT}/manager/media/CueSheet.cpp ${CMAKE_CURRENT_LIST_DIR}/cue_test.cpp)
plumora_fuzzer(fuzz_cue ${PLUMORA_ROOT}/manager/media/CueSheet.cpp ${CMAKE_CURRENT_LIST_DIR}/cue_fuzz.cpp)
