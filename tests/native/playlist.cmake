# Playlist files (M3U and M3U8, PLS, XSPF, WPL), the locations in them and the M3U8
# writer: unit tests and a fuzz target.
set(PLUMORA_PLAYLIST_SOURCES
    ${PLUMORA_ROOT}/manager/media/PlaylistFile.cpp ${PLUMORA_ROOT}/manager/media/PlaylistM3u.cpp
    ${PLUMORA_ROOT}/manager/media/PlaylistPath.cpp ${PLUMORA_ROOT}/manager/media/PlaylistPls.cpp
    ${PLUMORA_ROOT}/manager/media/PlaylistText.cpp ${PLUMORA_ROOT}/manager/media/PlaylistWpl.cpp
    ${PLUMORA_ROOT}/manager/media/PlaylistWriter.cpp ${PLUMORA_ROOT}/manager/media/PlaylistXspf.cpp
    ${PLUMORA_ROOT}/manager/media/XmlScanner.cpp ${PLUMORA_ROOT}/manager/media/NaturalOrder.cpp)
plumora_native_test(playlist_test ${PLUMORA_PLAYLIST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/playlist_test.cpp)
plumora_fuzzer(fuzz_playlist ${PLUMORA_PLAYLIST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/playlist_fuzz.cpp)
