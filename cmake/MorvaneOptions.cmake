# Compile options shared by every target of the project.
add_library(morvane_options INTERFACE)
target_compile_options(morvane_options INTERFACE -Wall -Wextra)
target_include_directories(morvane_options INTERFACE ${PROJECT_SOURCE_DIR})

if(MORVANE_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

option(MORVANE_TSAN "Build with ThreadSanitizer (not together with MORVANE_SANITIZE)" OFF)
if(MORVANE_TSAN)
  if(MORVANE_SANITIZE)
    message(FATAL_ERROR "MORVANE_TSAN and MORVANE_SANITIZE cannot be combined")
  endif()
  set(_tsan -fsanitize=thread -fno-omit-frame-pointer)
  add_compile_options(${_tsan})
  add_link_options(${_tsan})
endif()

if(MORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MORVANE_FUZZ needs clang")
  endif()
  # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# morvane_add_test(name SOURCES ... LIBS ...): one GoogleTest executable, registered with CTest.
function(morvane_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main morvane_options)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "MORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# morvane_add_fuzzer(name SOURCES ... LIBS ...): a libFuzzer target whose committed corpus
# fuzz/corpus/<name> is replayed by CTest.
function(morvane_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS} morvane_options)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name}_corpus
           COMMAND ${PROJECT_SOURCE_DIR}/fuzz/replay.sh $<TARGET_FILE:${name}> ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
endfunction()

# morvane_add_bench(name SOURCES ... LIBS ...): a Google Benchmark program.
function(morvane_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main morvane_options)
endfunction()
