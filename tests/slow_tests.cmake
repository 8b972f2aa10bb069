# Tests that take more than a few seconds on a 2-core machine carry the label "slow" besides
# their own, so `ctest -LE slow` (or `scripts/test -LE slow`) gives a quick run. Measured with
# `ctest -L 'unit|gui' --timeout 600` on a Release build; re-measure when a test grows.
set(QUINTARA_SLOW_TESTS
)

foreach(t ${QUINTARA_SLOW_TESTS})
  if(TEST ${t})
    get_test_property(${t} LABELS labels)
    set_tests_properties(${t} PROPERTIES LABELS "${labels};slow")
  endif()
endforeach()
