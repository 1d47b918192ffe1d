# Helpers shared by the build files.

# tf_test(NAME SOURCES... LIBS ... [PROPERTIES ...]): one GoogleTest executable, its tests
# registered one by one with CTest (on the web build they are listed and run under Node), each
# with the given CTest properties.
function(tf_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT T_SOURCES)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(TRAYFALL_WEB)
    tf_web_executable(${name})
  endif()
  include(GoogleTest)
  if(T_PROPERTIES)
    set(T_PROPERTIES PROPERTIES ${T_PROPERTIES})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR} ${T_PROPERTIES})
endfunction()

# Link options that let a wasm program run under the machine's Node (synchronous compile, files
# of the host reachable through NODEFS where a test needs them).
function(tf_web_executable name)
  target_link_options(${name} PRIVATE -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1
                      -sEXIT_RUNTIME=1 -sNODERAWFS=1 -fwasm-exceptions)
  set_target_properties(${name} PROPERTIES SUFFIX ".js")
endfunction()
