# Fails when a program needs Qt's widgets or GUI library at run time. brisolux-cli must not: it
# runs where no display is (a scheduled job, a server), over the core and the D-Bus client only.
# Usage: cmake -DPROGRAM=<executable> -P CheckCliLinks.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT PROGRAM)
  message(FATAL_ERROR "CheckCliLinks: PROGRAM is not set")
endif()

file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PROGRAM}"
  RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(faults "")
foreach(library ${resolved} ${unresolved})
  get_filename_component(name "${library}" NAME)
  if(name MATCHES "^libQt[0-9]*(Widgets|Gui)\\.")
    list(APPEND faults "${name}")
  endif()
endforeach()

if(faults)
  list(JOIN faults ", " text)
  message(FATAL_ERROR "${PROGRAM} needs a display's libraries: ${text}")
endif()
message(STATUS "${PROGRAM} needs no display's libraries")
