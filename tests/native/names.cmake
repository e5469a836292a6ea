# The names a folder walk meets: their natural order and the media extension list. Unit
# tests and a fuzz target for the order.
plumora_native_test(names_test ${PLUMORA_ROOT}/manager/media/NaturalOrder.cpp
                    ${PLUMORA_ROOT}/manager/media/MediaExtensions.cpp ${CMAKE_CURRENT_LIST_DIR}/names_test.cpp)
plumora_fuzzer(fuzz_natural ${PLUMORA_ROOT}/manager/media/NaturalOrder.cpp ${CMAKE_CURRENT_LIST_DIR}/natural_fuzz.cpp)
