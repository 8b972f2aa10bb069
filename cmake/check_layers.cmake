# Fails when a core subsystem under SRC includes a file of a subsystem above it.
# usage: cmake -DSRC=<folder holding the subsystems> -P check_layers.cmake
# Windows (forms/) may include anything below the program; only the core files are checked.

# Bottom to top: a subsystem may include its own files and those of the levels below it.
set(levels platform settings profile generation export buildgrid "textobjects database bulkcopy"
  app cli)

# Includes that still point upwards, each to be moved below its users.
set(known_upward
  "settings/settings.cpp:generation"
  "generation/row_kind_dispatch.h:buildgrid"
  "generation/name_columns.cpp:export"
  "generation/file_scan_columns.cpp:export"
  "generation/generate_column.h:buildgrid"
  "profile/make_rows.h:buildgrid"
  # The build grid's own exports read the build store.
  "export/chart_points.cpp:buildgrid"
  "export/grid_export.h:buildgrid"
  "export/office_export.h:buildgrid")

# Headers left at an old place that only include their new one below.
set(forwarders app/error_log.h app/split_text.h export/byte_sink.h generation/generate_column.h
  profile/make_rows.h)

set(level 0)
foreach(group ${levels})
  string(REPLACE " " ";" subs "${group}")
  foreach(sub ${subs})
    set(level_of_${sub} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

set(faults "")
foreach(group ${levels})
  string(REPLACE " " ";" subs "${group}")
  foreach(sub ${subs})
    file(GLOB files ${SRC}/${sub}/*.h ${SRC}/${sub}/*.cpp)
    foreach(f ${files})
      get_filename_component(name ${f} NAME)
      file(STRINGS ${f} includes REGEX "^#include \"[a-z_]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
        list(FIND forwarders "${header}" forwarded)
        if(NOT forwarded EQUAL -1)
          continue()
        endif()
        string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" target "${line}")
        if(NOT DEFINED level_of_${target} OR target STREQUAL sub)
          continue()
        endif()
        if(level_of_${target} GREATER level_of_${sub})
          list(FIND known_upward "${sub}/${name}:${target}" known)
          if(known EQUAL -1)
            list(APPEND faults "${sub}/${name} includes ${target}/, a subsystem above ${sub}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "Upward includes:\n  ${text}")
endif()
