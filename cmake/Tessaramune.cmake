# Shared build helpers: warnings, subsystem libraries, test suites, benchmarks.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

set(TM_WARNINGS -Wall -Wextra)
if(TM_WERROR)
  list(APPEND TM_WARNINGS -Werror)
endif()

if(TM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
# Fuzz builds instrument all our code for coverage, so libFuzzer sees the
# readers' branches inside the libraries, not only the fuzz entry points.
# Every sanitizer report stops the fuzzer, and the PNG reader skips the checksums
# that would stop most mutations at the first chunk (TM_FUZZ_BUILD).
if(TM_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_compile_definitions(TM_FUZZ_BUILD)
endif()
if(TM_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Applies our warning set and the repository root as include root.
function(tm_our_code target)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  else()
    target_compile_options(${target} PRIVATE ${TM_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# A library made of every .cpp below the current folder (main.cpp excluded).
# LIBS are passed on to its users; PRIVATE_LIBS (third-party libraries that only
# this library may call) are linked but their headers stay out of its users' reach.
# tm_library(NAME [EXCLUDE regex...] [LIBS lib...] [PRIVATE_LIBS lib...])
function(tm_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    tm_our_code(${name})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  else()
    add_library(${name} INTERFACE)
    tm_our_code(${name})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# Keeps a library off a header of a layer above it: the build of TARGET fails
# when any of its .h or .cpp files includes HEADER. Checked at configure time
# and again whenever one of those files changes.
# tm_forbid_include(TARGET HEADER)
function(tm_forbid_include target header)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  string(REPLACE ";" "\n" lines "${files}")
  file(WRITE ${list_file} "${lines}\n")
  set(check ${CMAKE_COMMAND} -DHEADER=${header} -DLIST=${list_file} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/forbid_include.cmake)
  execute_process(COMMAND ${check} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${target} may not include ${header}")
  endif()
  add_custom_command(OUTPUT ${stamp} COMMAND ${check}
    DEPENDS ${files} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/forbid_include.cmake
    COMMENT "Checking that ${target} does not include ${header}" VERBATIM)
  add_custom_target(${target}_include_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_include_check)
endfunction()

# Fails the configuration when TARGET links LIBRARY (a layer above it).
# tm_forbid_link(TARGET LIBRARY)
function(tm_forbid_link target library)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
  if(${library} IN_LIST links OR ${library} IN_LIST interface_links)
    message(FATAL_ERROR "${target} may not link ${library}: it lies above it")
  endif()
endfunction()

# Tests labelled window open real windows on one X display: each holds this lock, so
# `ctest -j` under one X server runs them one at a time (their pictures, focus and
# pointer would mix) beside the rest.
set(TM_DISPLAY_LOCK x_display)

# A GoogleTest suite registered with CTest.
# tm_test_suite(NAME SOURCES src... LIBS lib... [LABELS label...] [WORKING_DIRECTORY dir])
function(tm_test_suite name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  set(lock)
  if("window" IN_LIST ARG_LABELS)
    set(lock RESOURCE_LOCK ${TM_DISPLAY_LOCK})
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  tm_our_code(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    PROPERTIES LABELS "${ARG_LABELS}" ${lock}
    DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark program; built in CI, run by hand.
# tm_benchmark(NAME SOURCES src... LIBS lib...)
function(tm_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  tm_our_code(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every child folder of the current folder that has a CMakeLists.txt, in name order.
function(tm_add_child_folders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
