# Third-party libraries, all from Debian packages (see scripts/bootstrap).
#
# The web build must not see /usr/include as a whole (it would pick up the host's libc headers), so
# the header-only libraries reach it through a folder that holds only them.

if(TRAYFALL_WEB)
  set(TF_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
  file(MAKE_DIRECTORY ${TF_WEB_INCLUDE})
  foreach(dir glm nlohmann stb)
    if(EXISTS /usr/include/${dir} AND NOT EXISTS ${TF_WEB_INCLUDE}/${dir})
      file(CREATE_LINK /usr/include/${dir} ${TF_WEB_INCLUDE}/${dir} SYMBOLIC)
    endif()
  endforeach()
  add_library(tf_thirdparty INTERFACE)
  target_include_directories(tf_thirdparty SYSTEM INTERFACE ${TF_WEB_INCLUDE})
  # The page leaves out nlohmann::json's diagnostics (the key path inside its own exceptions'
  # texts): our readers name the path themselves, and the page is 1 KB of Brotli smaller.
  if(TRAYFALL_WEB_GAME)
    target_compile_definitions(tf_thirdparty INTERFACE GLM_FORCE_XYZW_ONLY JSON_DIAGNOSTICS=0)
  else()
    target_compile_definitions(tf_thirdparty INTERFACE GLM_FORCE_XYZW_ONLY JSON_DIAGNOSTICS=1)
  endif()

  # GoogleTest is compiled from the sources Debian ships, so the same tests run under Node.
  if(TRAYFALL_TESTS)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest)
      add_library(GTest::gtest ALIAS gtest)
      add_library(GTest::gtest_main ALIAS gtest_main)
      add_library(GTest::gmock ALIAS gmock)
    endif()
  endif()
else()
  find_package(glm CONFIG QUIET)
  find_package(nlohmann_json 3 REQUIRED)
  find_package(SQLite3 REQUIRED)
  find_package(Threads REQUIRED)
  add_library(tf_thirdparty INTERFACE)
  target_link_libraries(tf_thirdparty INTERFACE nlohmann_json::nlohmann_json Threads::Threads)
  target_compile_definitions(tf_thirdparty INTERFACE GLM_FORCE_XYZW_ONLY JSON_DIAGNOSTICS=1)
  if(TRAYFALL_TESTS)
    find_package(GTest REQUIRED)
  endif()
  if(TRAYFALL_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()
