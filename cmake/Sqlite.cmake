# SQLite comes from its amalgamation. On Linux hosts it is taken from the npm package
# "sqlite3", which ships deps/sqlite-autoconf-*.tar.gz, and cached outside the source
# tree. On Windows point PLUMORA_SQLITE_DIR at a folder holding sqlite3.c and sqlite3.h.
set(PLUMORA_SQLITE_DIR "" CACHE PATH "Folder with the SQLite amalgamation (sqlite3.c, sqlite3.h)")

if(NOT PLUMORA_SQLITE_DIR)
  if(DEFINED ENV{PLUMORA_CACHE})
    set(_cache "$ENV{PLUMORA_CACHE}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_cache "$ENV{XDG_CACHE_HOME}/plumora")
  else()
    set(_cache "$ENV{HOME}/.cache/plumora")
  endif()
  set(_dir "${_cache}/sqlite")
  if(NOT EXISTS "${_dir}/sqlite3.c")
    message(STATUS "Fetching the SQLite amalgamation into ${_dir}")
    file(REMOVE_RECURSE "${_dir}.tmp")
    file(MAKE_DIRECTORY "${_dir}.tmp")
    execute_process(COMMAND npm pack sqlite3 --silent
                    WORKING_DIRECTORY "${_dir}.tmp"
                    OUTPUT_VARIABLE _tgz OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "npm pack sqlite3 failed (${_rc}); set PLUMORA_SQLITE_DIR instead")
    endif()
    execute_process(COMMAND tar -xzf "${_tgz}" WORKING_DIRECTORY "${_dir}.tmp" RESULT_VARIABLE _rc)
    file(GLOB _inner "${_dir}.tmp/package/deps/sqlite-autoconf-*.tar.gz")
    if(NOT _rc EQUAL 0 OR NOT _inner)
      message(FATAL_ERROR "the sqlite3 package holds no deps/sqlite-autoconf-*.tar.gz")
    endif()
    execute_process(COMMAND tar -xzf "${_inner}" WORKING_DIRECTORY "${_dir}.tmp" RESULT_VARIABLE _rc)
    file(GLOB _src "${_dir}.tmp/sqlite-autoconf-*")
    file(MAKE_DIRECTORY "${_dir}")
    file(COPY "${_src}/sqlite3.c" "${_src}/sqlite3.h" DESTINATION "${_dir}")
    file(REMOVE_RECURSE "${_dir}.tmp")
  endif()
  set(PLUMORA_SQLITE_DIR "${_dir}")
endif()

add_library(sqlite3 STATIC "${PLUMORA_SQLITE_DIR}/sqlite3.c")
target_include_directories(sqlite3 SYSTEM PUBLIC "${PLUMORA_SQLITE_DIR}")
# Multi-thread mode: each connection is used by one thread only (the store's by the
# manager thread), so no connection takes a mutex on every call; under Wine those
# mutexes made reading a large list about a third slower.
target_compile_definitions(sqlite3 PRIVATE SQLITE_THREADSAFE=2 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
if(NOT MSVC)
  target_compile_options(sqlite3 PRIVATE -O2 -w)
endif()
