# One static library per subsystem folder, made of every source in it but
# those named after EXCLUDE (a program's main(), say).
function(quantrel_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# CTest's limit for a test program whose cases a watchdog watches
# (tests/runtime/TestWatchdog.h), which names a case that spins or waits
# past its own limits: far above the longest program's run on a machine
# busy with a build and other tests, plus one case's wall clock limit, so
# that a hung case is named by the watchdog rather than ended by CTest.
if(QUANTREL_SANITIZE)
  set(QUANTREL_TEST_PROGRAM_TIMEOUT 3600)
else()
  set(QUANTREL_TEST_PROGRAM_TIMEOUT 1800)
endif()

# One test program per folder: linking a program per test source cost more
# than compiling the sources. MAIN names a source with the program's own
# main(), which installs the watchdog that fails a hung case by name
# (tests/runtime/TestWatchdog.h). The program <folder>_tests
# is one CTest test: all its cases run in one process, in one start, and
# none may leave state behind for the next. A single case runs by hand
# with the program's --gtest_filter.
function(quantrel_tests folder)
  cmake_parse_arguments(ARG "" "MAIN" "DEPENDS" ${ARGN})
  set(target ${folder}_tests)
  add_library(${folder}_test_main OBJECT ${ARG_MAIN})
  target_link_libraries(${folder}_test_main PRIVATE ${ARG_DEPENDS} GTest::gtest)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} GTest::gtest ${folder}_test_main)
  # Test sources run once per case and call into optimised libraries:
  # optimising them took half of their compile time and bought nothing.
  target_compile_options(${target} PRIVATE -O0)
  # The sanitized build keeps AddressSanitizer in test sources but not the
  # undefined-behaviour checks, a third of their compile time there, nor
  # line tables, another sixth: a report still names the test's functions,
  # and the code under test keeps both checks and its lines.
  if(QUANTREL_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined -g0)
  endif()
  # Compiled eight at a time, test sources share the parsing of the headers
  # they all include: half the compile time. Names in a test source's
  # anonymous namespace must therefore differ from its neighbours'. GCC
  # takes the included sources for headers and warns of their fixtures in
  # anonymous namespaces, which are right in a source.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # GoogleTest's header is the heaviest part of most test sources.
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <string> <vector> <memory> <functional>)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES TIMEOUT ${QUANTREL_TEST_PROGRAM_TIMEOUT}
    ENVIRONMENT "QUANTREL_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()

# One benchmark program per bench folder, build/bench/<name>_bench, its
# sources compiled eight at a time as the tests' are. MAIN names a source
# with the program's own main() (default: Google Benchmark's), e.g. one
# that starts a Qt application first. CTest runs each program once as a
# smoke test (label "bench"): every benchmark for one pass or so, so that
# one that no longer builds or runs fails; the figures are meaningless
# there. A real measurement runs the program alone, by hand.
function(quantrel_benchmarks name)
  cmake_parse_arguments(ARG "" "MAIN" "DEPENDS" ${ARGN})
  set(target ${name}_bench)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  add_executable(${target} ${sources} ${ARG_MAIN})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} benchmark::benchmark)
  if(NOT ARG_MAIN)
    target_link_libraries(${target} PRIVATE benchmark::benchmark_main)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  add_test(NAME ${target} COMMAND ${target} --benchmark_min_time=0)
  # A pass of graphics_bench took 156 s beside a little load: the limit only
  # names a hang, on a machine busy with a build too.
  set_tests_properties(${target} PROPERTIES LABELS bench TIMEOUT ${QUANTREL_TEST_PROGRAM_TIMEOUT})
endfunction()

# Programs that start often (tarnsh) and the plug-ins they load carry their
# own copy of the C++ runtime: binding the shared one's symbols was a third
# of tarnsh's start-up. Plug-ins speak C to their host, so a copy per
# module is safe. The sanitizers need the shared runtime.
function(quantrel_static_runtime target)
  if(NOT QUANTREL_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--exclude-libs,ALL -Wl,--gc-sections)
  endif()
endfunction()
