# Fails when a source folder includes from a folder above it in the layering:
#   app, cli -> session -> debtors, posting -> import -> config -> text; kit and host at the bottom
#   beside them
#   (host may use kit's screen interface, to report a failing host call as the framework does).
# The command line drives the import session and renders what it returns, without the window's
# layer (app); its main uses the D-Bus client.
# The Qt halves (kit/qt, host/dbus, app/qt) may be included only by Qt halves and by main programs.
# Usage: cmake -DROOT=<folder holding src/> -P CheckLayers.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers: ROOT is not set")
endif()

# What each folder may include besides itself.
set(allowed_text "")
set(allowed_kit "text")
set(allowed_host "text;kit")
set(allowed_config "text;kit")
set(allowed_import "config;text;kit;host")
set(allowed_posting "import;config;text;kit;host")
set(allowed_debtors "import;config;text;kit;host")
set(allowed_session "posting;debtors;import;config;text;kit;host")
set(allowed_cli "session;posting;debtors;import;config;text;kit;host;host/dbus")
set(allowed_app "session;posting;debtors;import;config;text;kit;host")
set(allowed_kit/qt "kit;text")
set(allowed_host/dbus "host;text")
set(allowed_app/qt "app;kit/qt;host/dbus;session;posting;debtors;import;config;text;kit;host")
set(layers text kit host config import posting debtors session cli app kit/qt host/dbus app/qt)

# The folder a path under src/ belongs to: the Qt halves first, then the top-level folder.
function(layer_of relative out)
  foreach(qt_half kit/qt host/dbus app/qt)
    if(relative MATCHES "^${qt_half}/")
      set(${out} ${qt_half} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  string(REGEX MATCH "^[^/]+" top "${relative}")
  set(${out} ${top} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${ROOT}/src" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
set(faults "")
foreach(source ${sources})
  layer_of("${source}" from)
  if(NOT from IN_LIST layers)
    continue()
  endif()
  file(STRINGS "${ROOT}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    layer_of("${included}" to)
    if(NOT to IN_LIST layers OR to STREQUAL from OR to IN_LIST allowed_${from})
      continue()
    endif()
    list(APPEND faults "src/${source}: ${from} includes ${included} from ${to}")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Includes against the layering:\n${text}")
endif()
message(STATUS "Layering holds for ${ROOT}/src")
