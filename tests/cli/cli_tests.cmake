add_test(NAME cli_version COMMAND quintara-cli --version)
set_tests_properties(cli_version PROPERTIES LABELS unit PASS_REGULAR_EXPRESSION "quintara-cli [0-9]+\\.[0-9]+")
add_test(NAME cli_types COMMAND quintara-cli --seed 5 types)
set_tests_properties(cli_types PROPERTIES LABELS unit PASS_REGULAR_EXPRESSION "24\tCrypto\tAscii Cryptography Data Table")
add_test(NAME cli_requires_command COMMAND quintara-cli)
set_tests_properties(cli_requires_command PROPERTIES LABELS unit WILL_FAIL TRUE)
add_test(NAME cli_show_profile COMMAND quintara-cli show ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/two_rows.qzd)
set_tests_properties(cli_show_profile PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "^G\tCustomerID\tIntegers\tI\tRand1\t1\t1000\t\t6\t1\nG-3\tJoined\tDates\tMM/dd/yyyy\tSequ\t01/01/2000\t12/31/2020\tLH\t10\t0\n$")
add_test(NAME cli_show_unreadable_profile COMMAND quintara-cli show ${CMAKE_CURRENT_SOURCE_DIR}/cli/cli_tests.cmake)
set_tests_properties(cli_show_unreadable_profile PROPERTIES LABELS unit WILL_FAIL TRUE)
add_test(NAME cli_show_unreadable_message
  COMMAND sh -c "\"$0\" show \"$1\" 2>&1 >/dev/null" $<TARGET_FILE:quintara-cli> ${CMAKE_CURRENT_SOURCE_DIR}/cli/cli_tests.cmake)
set_tests_properties(cli_show_unreadable_message PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "^Error reading data profile.\n$")
