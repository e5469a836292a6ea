# The stored forms of the registry settings (settings/SettingBlobs): unit tests and a
# fuzz target.
plumora_native_test(blobs_test ${PLUMORA_ROOT}/settings/SettingBlobs.cpp ${CMAKE_CURRENT_LIST_DIR}/blobs_test.cpp)
plumora_fuzzer(fuzz_blobs ${PLUMORA_ROOT}/settings/SettingBlobs.cpp ${CMAKE_CURRENT_LIST_DIR}/blobs_fuzz.cpp)
