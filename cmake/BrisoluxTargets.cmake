# Helpers, one per kind of target, so that the folder CMakeLists stay short.

# Test programs build as unity builds: their *_test.cpp files compiled a few at a time, in one
# translation unit, so that GoogleTest's and the standard library's headers, and the code they
# instantiate under the sanitizers, are compiled once per few files rather than once per file
# (tests/config: 9 s of CPU for its six files, 18 s one by one). Helpers in the anonymous
# namespaces of one folder's files need distinct names. A precompiled header on top saved less
# than it cost: with one or two translation units per program it is built about as often as used.
set(BRISOLUX_TEST_UNITY_BATCH 8 CACHE STRING
  "How many test files one translation unit of a test program holds (0: all, 1: one each)")

# What Qt and the libraries below it keep per user (QtProject.conf, caches) goes into the build
# tree, never into the home folder of the user who runs the tests.
set(BRISOLUX_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")
file(MAKE_DIRECTORY "${BRISOLUX_TEST_HOME}")
set(BRISOLUX_TEST_HOME_ENV
  "HOME=${BRISOLUX_TEST_HOME}"
  "XDG_CONFIG_HOME=${BRISOLUX_TEST_HOME}/.config"
  "XDG_CACHE_HOME=${BRISOLUX_TEST_HOME}/.cache"
  "XDG_DATA_HOME=${BRISOLUX_TEST_HOME}/.local/share")

# brisolux_add_test_dir(NAME dir LIBS libs... [ENV VAR=value...] [LABELS labels...] [COST n])
# One GoogleTest program per test folder: every *_test.cpp in it. COST puts the folder's tests
# ahead of cheaper ones in a parallel CTest run (long tests should not start last).
function(brisolux_add_test_dir name)
  cmake_parse_arguments(ARG "" "COST" "LIBS;ENV;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    BRISOLUX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    BRISOLUX_BINARY_DIR="${CMAKE_BINARY_DIR}"
    BRISOLUX_CONTRACT_XML="${BRISOLUX_CONTRACT_XML}"
    BRISOLUX_BUSCTL="${BRISOLUX_BUSCTL}")
  set_target_properties(${target} PROPERTIES
    UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE ${BRISOLUX_TEST_UNITY_BATCH})
  # In a unity build every test file is an included file, so GCC takes a test fixture in an
  # anonymous namespace (right in a .cpp file) for one in a header.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  set(env
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "QT_QPA_PLATFORM=offscreen"
    "LC_ALL="
    ${BRISOLUX_TEST_HOME_ENV}
    ${ARG_ENV})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 300)
  # gtest_discover_tests flattens list-valued PROPERTIES (every environment entry and label would
  # become an argument of its own), so the two lists are set on the discovered tests afterwards,
  # from a file that CTest includes after the discovery file.
  set(labels ${name} ${ARG_LABELS})
  string(JOIN ";" labels_text ${labels})
  set(cost "")
  if(ARG_COST)
    set(cost "    COST ${ARG_COST}\n")
  endif()
  set(properties_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  file(WRITE "${properties_file}"
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
    "    ENVIRONMENT \"${env}\"\n"
    "${cost}"
    "    LABELS \"${labels_text}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties_file}")
endfunction()

# brisolux_add_benchmark(name sources... LIBS libs...)
function(brisolux_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
