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
  PASS_REGULAR_EXPRESSION "is not a readable data profile[^\n]*\nError reading data profile.\n$")
add_test(NAME cli_check_complete COMMAND quintara-cli check ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/complete.qzd)
set_tests_properties(cli_check_complete PROPERTIES LABELS unit PASS_REGULAR_EXPRESSION "^complete\n$")
add_test(NAME cli_check_not_done
  COMMAND sh -c "\"$0\" check \"$1\"; echo \"status $?\"" $<TARGET_FILE:quintara-cli> ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/two_rows.qzd)
set_tests_properties(cli_check_not_done PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "^One or more rows have not been checked yet or the width is blank.\nstatus 1\n$")
add_test(NAME cli_check_duplicate_names
  COMMAND sh -c "\"$0\" check \"$1\"; echo \"status $?\"" $<TARGET_FILE:quintara-cli> ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/duplicate_names.qzd)
set_tests_properties(cli_check_duplicate_names PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "^Duplicate names found, continue anyway are you sure[?]\nstatus 1\n$")
add_test(NAME cli_make_rows
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" --seed 7 make \"$1\" --rows 3 -o \"$2\" && cat \"$2\"" $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/complete.qzd ${CMAKE_BINARY_DIR}/tests/tmp/cli_make_rows.txt)
set_tests_properties(cli_make_rows PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^Id\tName\tJoined\r\n([^\n]*\r\n)([^\n]*\r\n)([^\n]*\r\n)$")
add_test(NAME cli_make_refuses_duplicate_names
  COMMAND sh -c "\"$0\" make \"$1\" --rows 3 -o \"$2\" 2>&1; echo \"status $?\"" $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/duplicate_names.qzd ${CMAKE_BINARY_DIR}/tests/tmp/cli_make_dup.txt)
set_tests_properties(cli_make_refuses_duplicate_names PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "Duplicate names found, continue anyway are you sure[?]\nstatus 1\n$")
# Database commands on the shipped SQLite shop.
set(cli_shop_db ${CMAKE_BINARY_DIR}/bin/data/samples/shop.db)
add_test(NAME cli_db_tables COMMAND quintara-cli db tables ${cli_shop_db})
set_tests_properties(cli_db_tables PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "^categories\nproducts\ncustomers\norders\norder_lines\n$")
add_test(NAME cli_db_columns COMMAND quintara-cli db columns ${cli_shop_db} orders)
set_tests_properties(cli_db_columns PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "\norder_date\tadDBDate\t0\t0\t3\tN/A\tN/A\torders\tFalse\tTrue\n.*\nstatus\tadChar\t1\t0\t6\tN/A\tN/A\torders\tFalse\tTrue\n")
# The profile the orders table gives: Id O, the names, types by class, widths for text.
add_test(NAME cli_db_profile
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" db profile \"$1\" orders -o \"$2\" && \"$0\" show \"$2\"" $<TARGET_FILE:quintara-cli>
    ${cli_shop_db} ${CMAKE_BINARY_DIR}/tests/tmp/cli_db_orders.qzo)
set_tests_properties(cli_db_profile PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^O\torder_id\tIntegers\t\t\t\t\t\t\t0\nO\tcustomer_id\tIntegers\t\t\t\t\t\t\t0\nO\torder_date\tDates\t\t\t\t\t\t\t0\nO\tdelivery_time\tTimes\t\t\t\t\t\t\t0\nO\tplaced_at\tDateTimes\t\t\t\t\t\t\t0\nO\tstatus\t\t\t\t\t\t\t1\t0\nO\ttotal\tNumber\t\t\t\t\t\t\t0\nO\tpaid\tLogical\t\t\t\t\t\t\t0\nO\tnotes\t\t\t\t\t\t\t65536\t0\n$")
add_test(NAME cli_db_missing_table
  COMMAND sh -c "\"$0\" db profile \"$1\" no_such_table -o \"$2\" 2>&1; echo \"status $?\"" $<TARGET_FILE:quintara-cli>
    ${cli_shop_db} ${CMAKE_BINARY_DIR}/tests/tmp/cli_db_none.qzo)
set_tests_properties(cli_db_missing_table PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^quintara-cli: Error when opening no_such_table: [^\n]*no such table[^\n]*\nstatus 1\n$")
# People, Business and Masks rows (a mask's range in Range, and one kept in Start and Stop).
set(cli_names_profile ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/names_masks.qzd)
add_test(NAME cli_show_names_masks COMMAND quintara-cli show ${cli_names_profile})
set_tests_properties(cli_show_names_masks PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "^P3\tFirst Name\tPeople\t\t\t\t\t\t15\t1\nP4\tLast Name\tPeople\t\t\t\t\t\t20\t1\nP11\tCity\tPeople\t\t\t\t\t\t20\t1\nG39\tPostcode\tMasks\t>LL00 0LL;1;_\tAA,ZZ;10,99\t\t\t\t8\t1\nB2\tCompany Name\tBusiness\t\t\t\t\t\t30\t1\nG55\tPhone\tMasks\t[\\\\][(]000[\\\\][)] 000-0000;0;_\t\t\t\t\t14\t1\nG40\tArea\tMasks\tLL0;0;_\t\tKM,KM\t3,7\t\t3\t1\n$")
add_test(NAME cli_check_names_masks COMMAND quintara-cli check ${cli_names_profile})
set_tests_properties(cli_check_names_masks PROPERTIES LABELS unit PASS_REGULAR_EXPRESSION "^complete\n$")
add_test(NAME cli_make_names_masks
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" --seed 3 make \"$1\" --rows 3 -o \"$2\" && cat \"$2\"" $<TARGET_FILE:quintara-cli>
    ${cli_names_profile} ${CMAKE_BINARY_DIR}/tests/tmp/cli_make_names.txt)
set_tests_properties(cli_make_names_masks PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^First Name\tLast Name\tCity\tPostcode\tCompany Name\tPhone\tArea\r\n([A-Z][a-z]+\t[A-Z][A-Za-z' -]+\t[A-Z][A-Za-z ]+\t[A-Z][A-Z][1-9][0-8] [1-9][A-Z][A-Z]\t[^\t]+\t[(][1-9][1-9][1-9][)] [1-9][1-9][1-9]-[1-9][1-9][1-9][1-9]\tKM[3-7]\r\n)[^\t\n]+\t[^\t\n]+\t[^\t\n]+\t[^\t\n]+\t[^\t\n]+\t[^\t\n]+\tKM[3-7]\r\n[^\t\n]+\t[^\t\n]+\t[^\t\n]+\t[^\t\n]+\t[^\t\n]+\t[^\t\n]+\tKM[3-7]\r\n$")
# 1005 rows: the people columns wrap to record 1 after record 1000 and stay aligned.
add_test(NAME cli_export_names_masks
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" --seed 3 export \"$1\" --rows 1005 --header -o \"$2\" && python3 \"$3\" \"$2\" \"$4\" 1005" $<TARGET_FILE:quintara-cli>
    ${cli_names_profile} ${CMAKE_BINARY_DIR}/tests/tmp/cli_export_names.csv
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/check_name_export.py ${CMAKE_BINARY_DIR}/bin/data)
set_tests_properties(cli_export_names_masks PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "names aligned, masks in range: 1005 rows")
# Table exports of the shop's orders: text with its delimiters and regional forms, an INSERT
# script with ISO dates, and XML that xmllint reads.
add_test(NAME cli_db_export_text
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" db export \"$1\" orders --layout text --date-order mdy --date-separator / -o \"$2\" && cat \"$2\"" $<TARGET_FILE:quintara-cli>
    ${cli_shop_db} ${CMAKE_BINARY_DIR}/tests/tmp/cli_db_orders.txt)
set_tests_properties(cli_db_export_text PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^order_id,customer_id,order_date,delivery_time,placed_at,status,total,paid,notes\r\n\"1\",\"1\",\"03/01/2024\",\"10:30:00 AM\",\"02/28/2024 6:05:00 PM\",\"S\",\"52.4\",\"True\",\"Leave at the back door\"\r\n\"2\",\"2\",\"03/04/2024\",\"\",\"03/03/2024 8:00:00 AM\",\"N\",\"31\",\"False\",\"\"\r\n$")
add_test(NAME cli_db_export_sql
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" db export \"$1\" order_lines --layout sql --terminator \";\" --command GO --every 5 -o \"$2\" && cat \"$2\"" $<TARGET_FILE:quintara-cli>
    ${cli_shop_db} ${CMAKE_BINARY_DIR}/tests/tmp/cli_db_lines.sql)
set_tests_properties(cli_db_export_sql PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^INSERT INTO \"order_lines\" \\( \"order_id\", \"line_no\", \"product_id\", \"quantity\", \"unit_price\" \\)\r\nVALUES \\( 1, 1, 1, 2, 14.95 \\);\r\n(INSERT[^\n]*\nVALUES[^\n]*\n){2}$")
add_test(NAME cli_db_export_all_xml
  COMMAND sh -c "rm -rf \"$2\" && \"$0\" db export \"$1\" --all --layout xml --folder \"$2\" && ls \"$2\" && xmllint --noout \"$2\"/*.xml && echo well-formed" $<TARGET_FILE:quintara-cli>
    ${cli_shop_db} ${CMAKE_BINARY_DIR}/tests/tmp/cli_db_xml)
set_tests_properties(cli_db_export_all_xml PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^categories.xml\ncustomers.xml\norder_lines.xml\norders.xml\nproducts.xml\nwell-formed\n$")
# --buffered reads through the one connection: the same bytes in every layout.
add_test(NAME cli_db_export_buffered_same_bytes
  COMMAND sh -c "mkdir -p \"$2\" && for l in xml text sql; do \"$0\" db export \"$1\" orders --layout $l -o \"$2/s.$l\" && \"$0\" db export \"$1\" orders --layout $l --buffered -o \"$2/b.$l\" && cmp \"$2/s.$l\" \"$2/b.$l\" || exit 1; done; echo same" $<TARGET_FILE:quintara-cli>
    ${cli_shop_db} ${CMAKE_BINARY_DIR}/tests/tmp/cli_db_buffered)
set_tests_properties(cli_db_export_buffered_same_bytes PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^same\n$")
add_test(NAME cli_db_export_empty_table
  COMMAND sh -c "\"$0\" db export \"$1\" no_such_table --layout text -o \"$2\" 2>&1; echo \"status $?\"" $<TARGET_FILE:quintara-cli>
    ${cli_shop_db} ${CMAKE_BINARY_DIR}/tests/tmp/cli_db_none.txt)
set_tests_properties(cli_db_export_empty_table PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "quintara-cli: no_such_table: [^\n]*no such table[^\n]*\nstatus 1\n$")
# The SQLite database being read is never an output: an export or a profile named as the file
# (or a link to it) is refused and the database stays as it was.
add_test(NAME cli_db_outputs_never_replace_the_database
  COMMAND sh -c "rm -rf \"$2\" && mkdir -p \"$2\" && cp \"$1\" \"$2/shop.db\" && cp \"$1\" \"$2/copy.db\" && ln -s shop.db \"$2/link.db\" && for t in shop.db link.db; do \"$0\" db export \"$2/shop.db\" orders --layout text -o \"$2/$t\" 2>&1; echo \"status $?\"; \"$0\" db profile \"$2/shop.db\" orders -o \"$2/$t\" 2>&1; echo \"status $?\"; done; cmp \"$2/shop.db\" \"$2/copy.db\" && echo kept" $<TARGET_FILE:quintara-cli>
    ${cli_shop_db} ${CMAKE_BINARY_DIR}/tests/tmp/cli_db_self)
set_tests_properties(cli_db_outputs_never_replace_the_database PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^quintara-cli: orders: Cannot write \"[^\n]*/shop.db\": it is the input file \"[^\n]*/shop.db\"\nstatus 1\nquintara-cli: Cannot write \"[^\n]*/shop.db\": it is the input file \"[^\n]*/shop.db\"\nstatus 1\nquintara-cli: orders: Cannot write \"[^\n]*/link.db\": it is the input file [^\n]*\nstatus 1\nquintara-cli: Cannot write \"[^\n]*/link.db\": it is the input file [^\n]*\nstatus 1\nkept\n$")
# A replaced file's bytes reach the disk before its name does (fsync, then rename), so a crash
# never leaves an empty file where the old one was. Skipped where strace cannot run.
add_test(NAME cli_outputs_synced_before_rename
  COMMAND sh -c "mkdir -p \"$2\" && strace -o /dev/null true 2>/dev/null || exit 77; for c in \"export $1 --rows 5 -o $2/x.csv\" \"make $1 --rows 5 -o $2/m.txt\" \"crypto --size 5 --type 0 -o $2/c.key\"; do strace -f -e trace=fsync,fdatasync,rename,renameat,renameat2 -o \"$2/trace\" \"$0\" --seed 1 $c > /dev/null 2>&1 || exit 1; echo \"$(grep -oE 'fsync|fdatasync|rename' \"$2/trace\" | tr '\\n' ' ')\"; done" $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/complete.qzd ${CMAKE_BINARY_DIR}/tests/tmp/cli_synced)
set_tests_properties(cli_outputs_synced_before_rename PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  SKIP_RETURN_CODE 77 PASS_REGULAR_EXPRESSION "^fsync rename \nfsync rename \nfsync rename \n$")
# A Hex Number key table: 100 lines of 256 eight-digit cells and CR LF (100 * 2050 bytes).
add_test(NAME cli_crypto_key_table
  COMMAND sh -c "mkdir -p \"$(dirname \"$1\")\" && \"$0\" crypto --size 100 --type 0 --seed 7 -o \"$1\" && wc -c < \"$1\" && head -c 8 \"$1\" | tr -d 0-9A-F | wc -c" $<TARGET_FILE:quintara-cli>
    ${CMAKE_BINARY_DIR}/tests/tmp/cli_crypto.key)
set_tests_properties(cli_crypto_key_table PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^205000\n0\n$")
add_test(NAME cli_crypto_refuses_type
  COMMAND sh -c "\"$0\" crypto --size 10 --type 7 -o /dev/null 2>&1; echo \"status $?\"" $<TARGET_FILE:quintara-cli>)
set_tests_properties(cli_crypto_refuses_type PROPERTIES LABELS unit PASS_REGULAR_EXPRESSION "status [1-9]")
# make --layout: the build grid's exports from the shell; sqlite3 runs the script.
add_test(NAME cli_make_layout_sql
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" --seed 7 make \"$1\" --rows 3 --layout sql --table t -o \"$2\" && sqlite3 :memory: 'CREATE TABLE t(Id, Name, Joined);' \".read $2\" 'SELECT count(*), typeof(Id) FROM t'" $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/complete.qzd ${CMAKE_BINARY_DIR}/tests/tmp/cli_make_layout.sql)
set_tests_properties(cli_make_layout_sql PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^3\\|integer\n$")
add_test(NAME cli_make_layout_text
  COMMAND sh -c "\"$0\" --seed 7 make \"$1\" --rows 2 --layout text -o -" $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/complete.qzd)
set_tests_properties(cli_make_layout_text PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "^\"Id\",\"Name\",\"Joined\"\r\n-?[0-9]+,\"[A-Za-z]+\",[0-9/]+\r\n[^\n]*\r\n$")
add_test(NAME cli_make_layout_xlsx
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" --seed 7 make \"$1\" --rows 3 --layout xlsx -o \"$2\" && python3 \"$3\" xlsx \"$2\" 1" $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/complete.qzd ${CMAKE_BINARY_DIR}/tests/tmp/cli_make_layout.xlsx
    ${CMAKE_CURRENT_SOURCE_DIR}/export/data/read_office.py)
set_tests_properties(cli_make_layout_xlsx PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^sheets Sheet1,Sheet2,Sheet3\nA1 number -?[0-9]+ \nB1 text [A-Za-z]+\nC1 date [0-9]+ m/d/yyyy\nA2 number [^\n]*\nB2 text [^\n]*\nC2 date [^\n]*\nA3 number [^\n]*\nB3 text [^\n]*\nC3 date [0-9]+ m/d/yyyy\n$")
# 1000 rows as text and as a workbook from the same seed: the workbook's number column sums
# to what the text file's column sums to.
add_test(NAME cli_make_xlsx_sums_like_text
  COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && \"$0\" --seed 11 make \"$1\" --rows 1000 --layout text -o \"$2.txt\" && \"$0\" --seed 11 make \"$1\" --rows 1000 --layout xlsx -o \"$2.xlsx\" && python3 \"$3\" \"$2.txt\" \"$2.xlsx\"" $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/complete.qzd ${CMAKE_BINARY_DIR}/tests/tmp/cli_sum
    ${CMAKE_CURRENT_SOURCE_DIR}/export/data/sum_column.py)
set_tests_properties(cli_make_xlsx_sums_like_text PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^1000 1000 agree\n$")
# quintara-cli db pump: counters, exit codes and a container run on SQLite files.
add_test(NAME cli_db_pump
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/pump_cli.sh $<TARGET_FILE:quintara-cli>
    ${CMAKE_BINARY_DIR}/bin/data/samples ${CMAKE_BINARY_DIR}/tests/tmp/cli_db_pump)
set_tests_properties(cli_db_pump PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "pump cli ok")
# The bulk loaders' command lines: the password comes on standard input and is shown masked.
add_test(NAME cli_bulk_command_bcp
  COMMAND sh -c "printf 'Top secret\\n' | \"$0\" --settings \"$1\" bulk command bcp --password-stdin --set 'BCPPath=/opt/my tools/bcp' --set Servername=db1 --set Database=shop --set Table=orders --set Owner=dbo --set Login=sa --set Direction=1 --set Active=v7 --set FormatFile=a.fmt --set DataFile=a.txt --set ErrorFile=a.err --set InputFile=a.inp --set OutputFile=a.out --set LastRow=10 --set Trust=0 --set HasNull=0 --set TablLock=0"
    $<TARGET_FILE:quintara-cli> ${CMAKE_BINARY_DIR}/tests/tmp/cli_bulk_command.conf)
set_tests_properties(cli_bulk_command_bcp PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^'/opt/my tools/bcp' shop[.]dbo[.]orders out a[.]txt -m10 -fa[.]fmt -ea[.]err -F0 -L10 -b10 -n -t, '-r.n' -ia[.]inp -oa[.]out -Usa -P[*][*][*][*] -Sdb1 -a512 -C1252\n$")
add_test(NAME cli_bulk_command_no_direction
  COMMAND sh -c "\"$0\" --settings \"$1\" bulk command bcp 2>&1; echo \"status $?\"" $<TARGET_FILE:quintara-cli>
    ${CMAKE_BINARY_DIR}/tests/tmp/cli_bulk_command_none.conf)
set_tests_properties(cli_bulk_command_no_direction PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^quintara-cli: BCP direction is not assigned[.]\nstatus 1\n$")
add_test(NAME cli_bulk_command_sqlldr
  COMMAND sh -c "printf 'tiger\\n' | \"$0\" --settings \"$1\" bulk command sqlldr --password-stdin --set UserID=scott --set LoaderPath=sqlldr --set ControlFile=l.ctl --set LogFile=l.log --set BadFile=l.bad --set DataFile=l.txt --set DiscardFile=l.dis --set ParamFile=l.par"
    $<TARGET_FILE:quintara-cli> ${CMAKE_BINARY_DIR}/tests/tmp/cli_bulk_sqlldr.conf)
set_tests_properties(cli_bulk_command_sqlldr PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^sqlldr scott control=l[.]ctl log=l[.]log bad=l[.]bad data=l[.]txt discard=l[.]dis discardmax=all skip=0 load=all errors=50 'rows=Conventional path 64' bindsize=65536 'silent=header, feedback, errors, discards, partitions' direct=False parfile=l[.]par parallel=False readsize=8192 skip_unusable_indexes=False skip_index_maintenance=False commit_discontinued=False\n$")
add_test(NAME cli_pump_needs_a_bulk_loader
  COMMAND sh -c "\"$0\" pump x.qzd --bulk insert --connection Server=h --table t --rows 5 2>&1; echo \"status $?\"" $<TARGET_FILE:quintara-cli>)
set_tests_properties(cli_pump_needs_a_bulk_loader PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "--bulk: insert not in [{]copy,load-data[}][^\n]*\n.*status [1-9]")
# The workbook and the document of 200 rows opened by openpyxl and python-docx.
if(EXISTS /usr/bin/python3)
  add_test(NAME cli_make_office_files_open_in_their_readers
    COMMAND sh -c "mkdir -p \"$(dirname \"$2\")\" && for l in text xlsx docx; do \"$0\" --seed 5 make \"$1\" --rows 200 --layout $l -o \"$2.$l\" || exit 1; done && /usr/bin/python3 \"$3\" \"$2.text\" \"$2.xlsx\" \"$2.docx\"" $<TARGET_FILE:quintara-cli>
      ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/complete.qzd ${CMAKE_BINARY_DIR}/tests/tmp/cli_office
      ${CMAKE_CURRENT_SOURCE_DIR}/export/data/office_readers.py)
  set_tests_properties(cli_make_office_files_open_in_their_readers PROPERTIES LABELS unit
    FIXTURES_REQUIRED quintara_test_tmp
    PASS_REGULAR_EXPRESSION "^200 200 sums agree document holds every name\n$")
endif()
# A password written into the connection string is refused by every command that connects,
# also when it hides behind a line break, and nothing is tried with it.
add_test(NAME cli_password_on_command_line_refused
  COMMAND sh -c "q=\"$0\"; p=\"$1\"; o=\"$2\"
    run() { \"$q\" \"$@\" 2>&1 >/dev/null; echo \"status $?\"; }
    c='Driver={PostgreSQL ANSI};Server=127.0.0.1;Port=1;UID=u;PWD=secret'
    m=$(printf 'Driver={MariaDB};Server=127.0.0.1;Port=1;UID=u;\\r\\nPWD=secret')
    run db tables \"$c\"
    run db columns \"$m\" t
    run db profile \"$c\" t -o \"$o.qzo\"
    run db export \"$m\" t -o \"$o.xml\"
    run db pump \"$c\" --table t --source \"$o.qzs\"
    run pump \"$p\" --bulk copy --connection \"$m\" --table t --rows 1
    ls \"$o\".* 2>/dev/null" $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/complete.qzd ${CMAKE_BINARY_DIR}/tests/tmp/cli_password_refused)
set_tests_properties(cli_password_on_command_line_refused PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^(quintara-cli: The connection string holds a password: give it through QUINTARA_DB_PASSWORD or --password-stdin, never on the command line\nstatus 1\n)(quintara-cli: The connection string holds a password: give it through QUINTARA_DB_PASSWORD or --password-stdin, never on the command line\nstatus 1\n)(quintara-cli: The connection string holds a password: give it through QUINTARA_DB_PASSWORD or --password-stdin, never on the command line\nstatus 1\n)(quintara-cli: The connection string holds a password: give it through QUINTARA_DB_PASSWORD or --password-stdin, never on the command line\nstatus 1\n)(quintara-cli: The connection string holds a password: give it through QUINTARA_DB_PASSWORD or --password-stdin, never on the command line\nstatus 1\n)(quintara-cli: The connection string holds a password: give it through QUINTARA_DB_PASSWORD or --password-stdin, never on the command line\nstatus 1\n)$")
# A name data file missing or cut short stops make and export alike, with the same messages,
# and neither writes its output.
add_test(NAME cli_name_data_missing_stops_make_and_export
  COMMAND sh -c "q=\"$0\"; p=\"$1\"; d=\"$2\"; rm -rf \"$d\"; mkdir -p \"$d/short\" \"$d/none\"
    head -c 4320 \"$3/People.dat\" > \"$d/short/People.dat\"; cp \"$3/People.dat\" \"$d/none/\"
    for f in short none; do for c in make export; do
      QUINTARA_DATA_DIR=\"$d/$f\" \"$q\" $c \"$p\" --rows 3 -o \"$d/out\" >\"$d.log\" 2>&1; s=$?
      grep -v '^quintara-cli: \\(Stopped at column\\|Error when exporting data to file\\|An error has occurred\\)' \"$d.log\"
      echo \"status $s\"; done; done; ls \"$d\"" $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/names_masks.qzd ${CMAKE_BINARY_DIR}/tests/tmp/cli_name_data ${PROJECT_SOURCE_DIR}/data)
set_tests_properties(cli_name_data_missing_stops_make_and_export PROPERTIES LABELS unit FIXTURES_REQUIRED quintara_test_tmp
  PASS_REGULAR_EXPRESSION "^quintara-cli: Error in External File conversion [^\n]*/short/People.dat: the file is shorter than its records\nquintara-cli: Error in External File conversion Error in loading file People.dat\nstatus 1\nquintara-cli: Error in External File conversion [^\n]*/short/People.dat: the file is shorter than its records\nquintara-cli: Error in External File conversion Error in loading file People.dat\nstatus 1\nquintara-cli: Error in External File conversion File access error loading [^\n]*/none/Business.dat\nquintara-cli: Error in External File conversion Error in loading file B\nstatus 1\nquintara-cli: Error in External File conversion File access error loading [^\n]*/none/Business.dat\nquintara-cli: Error in External File conversion Error in loading file B\nstatus 1\nnone\nshort\n$")
# db pump --bulk and the older pump --bulk on the test servers (scripts/dbservers).
add_test(NAME cli_db_pump_bulk_servers
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/pump_bulk_cli.sh $<TARGET_FILE:quintara-cli>
    ${CMAKE_BINARY_DIR}/bin/data/samples)
set_tests_properties(cli_db_pump_bulk_servers PROPERTIES LABELS integration
  PASS_REGULAR_EXPRESSION "bulk pump cli ok")
# db pump --bulk takes a profile's rows only: what it lacks is said before any connection.
add_test(NAME cli_db_pump_bulk_needs_a_profile
  COMMAND sh -c "\"$0\" db pump Server=h --table t --rows 5 --bulk copy 2>&1; echo \"status $?\"" $<TARGET_FILE:quintara-cli>)
set_tests_properties(cli_db_pump_bulk_needs_a_profile PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "--bulk needs --table, --profile and --rows[^\n]*\n.*status 2")
# The command lines of the help pages run as written.
add_test(NAME cli_help_page_commands
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/cli/help_commands_cli.sh $<TARGET_FILE:quintara-cli>
    ${CMAKE_BINARY_DIR}/bin/data)
set_tests_properties(cli_help_page_commands PROPERTIES LABELS unit
  PASS_REGULAR_EXPRESSION "help commands ok")
# The Dask launcher: 8 shards on a LocalCluster of 2 workers against the single run.
add_test(NAME integration_dask_shards
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/integration/dask_shards_test.py $<TARGET_FILE:quintara-cli>
    ${CMAKE_CURRENT_SOURCE_DIR}/cli/data/names_masks.qzd ${PROJECT_SOURCE_DIR}/tools/distributed/quintara_dask.py)
set_tests_properties(integration_dask_shards PROPERTIES LABELS integration TIMEOUT 900)
