# Play item clipboard format: unit tests and fuzz target.
plumora_native_test(item_test ${PLUMORA_ROOT}/manager/media/ItemFormat.cpp ${CMAKE_CURRENT_LIST_DIR}/item_test.cpp)
plumora_fuzzer(fuzz_item ${PLUMORA_ROOT}/manager/media/ItemFormat.cpp ${CMAKE_CURRENT_LIST_DIR}/item_fuzz.cpp)
