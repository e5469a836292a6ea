# The portable byte parsers of manager/media: plain C++ without <windows.h>, built into
# the program and natively (tests/native) for the unit tests, fuzzers and comparisons.
# Everything in the folder but the Win32 file sources beside them.
file(GLOB PLUMORA_MEDIA_PORTABLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(REMOVE_ITEM PLUMORA_MEDIA_PORTABLE_SOURCES
     ${CMAKE_CURRENT_LIST_DIR}/TagFile.cpp ${CMAKE_CURRENT_LIST_DIR}/CueFile.cpp ${CMAKE_CURRENT_LIST_DIR}/MediaInfo.cpp
     ${CMAKE_CURRENT_LIST_DIR}/FileBytes.cpp ${CMAKE_CURRENT_LIST_DIR}/Win32FileBytes.cpp
     ${CMAKE_CURRENT_LIST_DIR}/CoverFile.cpp)
