# The one list of the program's layers, read by the build (which subsystem links which) and by
# the include check. Adding a subsystem is one entry here at its level and its folder in src/.

# The core, bottom to top, one subsystem per level: each may include and call only the
# subsystems listed before it.
set(QUINTARA_CORE_LAYERS
  platform
  settings
  profile
  generation
  buildgrid
  export
  textobjects
  database
  bulkcopy
  session
  app)

# Above the core, beside each other: the windows (gui), the command-line program (cli) and the
# desktop program's main (program). Each may use every core subsystem; program also the
# windows. No core subsystem may use any of them.
set(QUINTARA_WINGS gui cli program)
set(QUINTARA_WING_USES_program gui)

# quintara_layers_below(<subsystem> <out-var>): the core subsystems a subsystem may use.
function(quintara_layers_below sub out)
  list(FIND QUINTARA_CORE_LAYERS ${sub} at)
  if(at LESS 0)
    list(FIND QUINTARA_WINGS ${sub} wing)
    if(wing LESS 0)
      message(FATAL_ERROR "'${sub}' is not in the layer list (cmake/QuintaraLayers.cmake)")
    endif()
    set(${out} ${QUINTARA_CORE_LAYERS} ${QUINTARA_WING_USES_${sub}} PARENT_SCOPE)
    return()
  endif()
  set(below "")
  if(at GREATER 0)
    list(SUBLIST QUINTARA_CORE_LAYERS 0 ${at} below)
  endif()
  set(${out} ${below} PARENT_SCOPE)
endfunction()
