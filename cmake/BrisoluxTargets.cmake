# Helpers, one per kind of target, so that the folder CMakeLists stay short.

# brisolux_add_test_dir(NAME dir LIBS libs... [ENV VAR=value...] [LABELS labels...])
# One GoogleTest program per test folder: every *_test.cpp in it.
function(brisolux_add_test_dir name)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    BRISOLUX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    BRISOLUX_BINARY_DIR="${CMAKE_BINARY_DIR}"
    BRISOLUX_CONTRACT_XML="${BRISOLUX_CONTRACT_XML}"
    BRISOLUX_BUSCTL="${BRISOLUX_BUSCTL}")
  set(env
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "QT_QPA_PLATFORM=offscreen"
    "LC_ALL="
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
  set(properties_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
  file(WRITE "${properties_file}"
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES\n"
    "    ENVIRONMENT \"${env}\"\n"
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
