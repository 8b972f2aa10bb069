# Every subsystem folder is one static library that links only the subsystems below it in
# QuintaraLayers.cmake and the outside libraries it uses; each is also linked whole on its own
# (qz_<name>_closed), so a call reaching upwards fails the build. quintara_core gathers them
# for the programs, tests and tools.
include(QuintaraLayers)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_library(quintara_build_flags INTERFACE)
target_include_directories(quintara_build_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(quintara_build_flags INTERFACE
  QT_NO_KEYWORDS QUINTARA_VERSION="${PROJECT_VERSION}")
target_link_libraries(quintara_build_flags INTERFACE Qt6::Core)
include(QuintaraWarnings)

set_property(GLOBAL PROPERTY QUINTARA_CORE_MODULES "")
set_property(GLOBAL PROPERTY QUINTARA_GUI_SOURCES "")

# An include reaching into a subsystem above its own fails the build, not only the tests.
add_custom_target(quintara_layering
  COMMAND ${CMAKE_COMMAND} -DSRC=${PROJECT_SOURCE_DIR}/src
          -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
  COMMENT "Checking that every subsystem includes only those below it")

# The closed links: one per subsystem, built with everything.
add_custom_target(quintara_closed_links ALL)

# quintara_add_subsystem(NAME [LIBS outside libraries...]): the folder's *.cpp are its core
# sources; it uses the subsystems below it in the layer list. Windows live in src/gui/ (a
# leftover forms/*.cpp is compiled into the GUI only). New files are picked up without editing
# CMake.
function(quintara_add_subsystem name)
  cmake_parse_arguments(S "" "" "USES;LIBS" ${ARGN})
  quintara_layers_below(${name} below)
  foreach(used ${S_USES})
    if(NOT used IN_LIST below)
      message(FATAL_ERROR "${name} uses ${used}, which is not below it in QuintaraLayers.cmake")
    endif()
  endforeach()
  file(GLOB core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB form_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp)
  add_library(qz_${name} STATIC ${core_sources})
  add_dependencies(qz_${name} quintara_layering)
  quintara_strict_warnings(qz_${name} ${name})
  target_link_libraries(qz_${name} PUBLIC quintara_build_flags ${S_LIBS})
  foreach(sub ${below})
    target_link_libraries(qz_${name} PUBLIC qz_${sub})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUINTARA_CORE_MODULES qz_${name})
  quintara_add_closed_link(${name})
  if(form_sources)
    quintara_add_forms(${form_sources})
  endif()
endfunction()

# Every object of qz_<name> linked into a program with only the layers below it: a call to a
# subsystem above (even through a forward declaration) is an undefined reference here.
function(quintara_add_closed_link name)
  add_executable(qz_${name}_closed ${PROJECT_SOURCE_DIR}/cmake/closed_link_main.cpp)
  target_link_libraries(qz_${name}_closed PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,qz_${name}>")
  set_target_properties(qz_${name}_closed PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/closed_links)
  add_dependencies(quintara_closed_links qz_${name}_closed)
endfunction()

# quintara_add_forms(SOURCES...): windows of one subsystem, compiled into the GUI only.
function(quintara_add_forms)
  foreach(src ${ARGN})
    get_filename_component(abs ${src} ABSOLUTE)
    set_property(GLOBAL APPEND PROPERTY QUINTARA_GUI_SOURCES ${abs})
  endforeach()
endfunction()
