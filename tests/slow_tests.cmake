# Tests that take more than a few seconds on a 2-core machine carry the label "slow" besides
# their own, so `ctest -LE slow` (or `scripts/test -LE slow`) gives a quick run. The list is
# every test whose shortest of five Release runs took 2 seconds or more
# (build/Testing/Temporary/CTestCostData.txt after a run); re-measure when a test grows.
set(QUINTARA_SLOW_TESTS
  cli_make_office_files_open_in_their_readers
  cli_output_targets_test
  database_table_export_test
  export_export_cli_test
  export_export_consumers_test
  export_grid_export_test
  export_office_export_test
  generation_file_scan_test
  generation_pinned_values_test
  layout.clang_format
)

foreach(t ${QUINTARA_SLOW_TESTS})
  if(TEST ${t})
    get_test_property(${t} LABELS labels)
    set_tests_properties(${t} PROPERTIES LABELS "${labels};slow")
  endif()
endforeach()
