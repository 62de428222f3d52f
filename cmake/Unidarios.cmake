# Link-time optimisation of a Release build, for the program, the benchmarks and the libraries they link.
function(unidarios_lto name)
  if(UNIDARIOS_IPO)
    set_property(TARGET ${name} PROPERTY INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
  endif()
endfunction()

# A library also linked by test binaries keeps plain code beside the optimiser's (GCC's fat objects), so that those
# binaries link it as usual instead of running the optimiser at each link.
function(unidarios_lto_library name)
  unidarios_lto(${name})
  if(UNIDARIOS_IPO AND UNIDARIOS_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-ffat-lto-objects>)
  endif()
endfunction()

# Build cost. Most of a translation unit's time goes to the Qt and standard headers and to the templates they
# instantiate, so the libraries compile their folder's sources in batches (unity build; names private to a source
# file must then differ within its folder). Precompiled headers were measured slower here: in a Debug build with the
# sanitizers the header is about 170 MB and every translation unit maps it.
option(UNIDARIOS_UNITY "Compile each library's sources in batches" ON)
set(UNIDARIOS_UNITY_BATCH 8 CACHE STRING "Sources of one library compiled together")

# One static library per source folder, named after it; sources are the folder's own files.
# unidarios_module(<target> [NO_UNITY] [DEPS <targets>...])
# NO_UNITY: the folder's sources still share private helper names (a text-utility shortcut, column enums), so
# they compile one by one.
function(unidarios_module name)
  cmake_parse_arguments(M "NO_UNITY" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    unidarios_lto_library(${name})
    if(UNIDARIOS_UNITY AND NOT M_NO_UNITY)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${UNIDARIOS_UNITY_BATCH})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# Tests run several to a process: an empty test process of a Debug + sanitizer build costs about a second of CPU to
# start, as much as a few tests. Each test executable is split into gtest shards of about UNIDARIOS_TESTS_PER_SHARD
# tests, each a CTest test (<target>/<i>of<n>). UNIDARIOS_TEST_PER_PROCESS restores one process and one CTest test per
# test (named Suite.Test), for running one test by name through ctest -R.
option(UNIDARIOS_TEST_PER_PROCESS "Run each test in a process of its own" OFF)
set(UNIDARIOS_TESTS_PER_SHARD 12 CACHE STRING "About how many tests run in one test process")

# One test executable per tested folder, run by CTest on the offscreen platform.
# unidarios_test(<target> DEPS <targets>... [SHARDS <n>] [ALONE <Suite.Test>...])
# SHARDS sets the number of shards of a binary whose tests are slow (whole program start-ups), so that no shard holds
# the run up. ALONE names tests that need a process of their own (for what a process reads once, such as the printers
# of its CUPS server): each is a CTest test of its own, left out of the shards.
function(unidarios_test name)
  cmake_parse_arguments(T "" "SHARDS" "DEPS;ALONE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE unidarios_testsupport ${T_DEPS})
  if(UNIDARIOS_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${UNIDARIOS_UNITY_BATCH})
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(UNIDARIOS_IPO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${name} PRIVATE $<$<CONFIG:Release>:-fno-lto>)
  endif()
  # A position-dependent executable starts without relocating its millions of addresses, which was about a third of
  # a test process's start-up CPU time.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;UNIDARIOS_RESOURCES=${PROJECT_SOURCE_DIR}/resources;ASAN_OPTIONS=detect_leaks=0")
  if(UNIDARIOS_TEST_PER_PROCESS)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
    return()
  endif()
  foreach(test ${T_ALONE})
    add_test(NAME ${name}/${test} COMMAND ${name} --gtest_filter=${test})
    set_tests_properties(${name}/${test} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
  endforeach()
  set(filter)
  if(T_ALONE)
    list(JOIN T_ALONE ":" alone)
    set(filter --gtest_filter=-${alone})
  endif()
  # The shards are counted from the test definitions in the sources (a parameterised one counts once): an estimate
  # that only balances the shards, since gtest itself deals every test to exactly one shard.
  set(shards ${T_SHARDS})
  if(NOT shards)
    set(count 0)
    foreach(src ${srcs})
      file(STRINGS ${src} defined REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
      list(LENGTH defined n)
      math(EXPR count "${count} + ${n}")
    endforeach()
    math(EXPR shards "(${count} + ${UNIDARIOS_TESTS_PER_SHARD} - 1) / ${UNIDARIOS_TESTS_PER_SHARD}")
    if(shards LESS 1)
      set(shards 1)
    endif()
  endif()
  foreach(i RANGE 1 ${shards})
    math(EXPR index "${i} - 1")
    add_test(NAME ${name}/${i}of${shards} COMMAND ${name} ${filter})
    set_tests_properties(${name}/${i}of${shards} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      TIMEOUT 1200)
  endforeach()
endfunction()

# unidarios_bench(<target> DEPS <targets>...) for each bench/<name>.cpp
function(unidarios_bench name source)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_DEPS})
  unidarios_lto(${name})
endfunction()
