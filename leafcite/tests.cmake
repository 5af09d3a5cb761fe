# leafcite's command-line tests, included by tests/CMakeLists.txt. They run
# the built program (and termsift, for the pipeline) and compare standard
# output, standard error and the exit status byte for byte.
add_executable(leafcite_cli_test ${PROJECT_SOURCE_DIR}/tests/leafcite_cli_test.cc)
target_link_libraries(leafcite_cli_test PRIVATE run_program project_warnings GTest::gtest_main)
target_compile_definitions(leafcite_cli_test PRIVATE
  LEAFCITE_BIN="$<TARGET_FILE:leafcite>"
  TERMSIFT_BIN="$<TARGET_FILE:termsift>"
  EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
add_dependencies(leafcite_cli_test leafcite termsift)
gtest_discover_tests(leafcite_cli_test TEST_PREFIX "leafcite_cli.")
