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

# One static library per source folder, named after it; sources are the folder's own files.
# unidarios_module(<target> [DEPS <targets>...])
function(unidarios_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    unidarios_lto_library(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One test executable per tested folder, run by CTest on the offscreen platform.
# unidarios_test(<target> DEPS <targets>...)
function(unidarios_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE unidarios_testsupport ${T_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(UNIDARIOS_IPO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${name} PRIVATE $<$<CONFIG:Release>:-fno-lto>)
  endif()
  # Every test runs in a process of its own: a position-dependent executable starts without relocating its millions
  # of addresses, which was about a third of each test process's start-up CPU time.
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(${name} PRIVATE -no-pie)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;UNIDARIOS_RESOURCES=${PROJECT_SOURCE_DIR}/resources;ASAN_OPTIONS=detect_leaks=0"
               TIMEOUT 300)
endfunction()

# unidarios_bench(<target> DEPS <targets>...) for each bench/<name>.cpp
function(unidarios_bench name source)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_DEPS})
  unidarios_lto(${name})
endfunction()
