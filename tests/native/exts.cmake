# The extension list "Exts" (prefs/ExtensionList): unit tests and a fuzz target.
plumora_native_test(exts_test ${PLUMORA_ROOT}/prefs/ExtensionList.cpp ${CMAKE_CURRENT_LIST_DIR}/exts_test.cpp)
plumora_fuzzer(fuzz_exts ${PLUMORA_ROOT}/prefs/ExtensionList.cpp ${CMAKE_CURRENT_LIST_DIR}/exts_fuzz.cpp)
