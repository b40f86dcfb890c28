# Checks the #include lines of engine/, game/, scenes/, kivo/ and tools/ against the layer map in
# docs/layers.md: a folder includes only folders of the layers below its own, so an upward or
# circular include between folders fails, and so does a folder the map does not place.
#   cmake -DROOT=<source folder> -P CheckLayers.cmake

# The folder a path belongs to: engine/<x> and game/<x>, or its top folder.
function(layer_unit path out)
  if(path MATCHES "^((engine|game)/[^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The map: the lines of the ```layers block, top layer first; rank_<folder> is its line.
file(STRINGS "${ROOT}/docs/layers.md" map_lines)
set(in_map OFF)
set(rank 0)
foreach(line IN LISTS map_lines)
  if(line STREQUAL "```layers")
    set(in_map ON)
  elseif(in_map AND line MATCHES "^```")
    break()
  elseif(in_map)
    string(STRIP "${line}" line)
    string(REGEX REPLACE "[ \t]+" ";" folders "${line}")
    foreach(folder IN LISTS folders)
      set(rank_${folder} ${rank})
    endforeach()
    math(EXPR rank "${rank} + 1")
  endif()
endforeach()
if(rank EQUAL 0)
  message(FATAL_ERROR "${ROOT}/docs/layers.md has no ```layers block")
endif()

set(faults "")
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
  "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp"
  "${ROOT}/scenes/*.h" "${ROOT}/scenes/*.cpp" "${ROOT}/kivo/*.h" "${ROOT}/kivo/*.cpp"
  "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp")
foreach(source IN LISTS sources)
  layer_unit("${source}" from)
  if(NOT DEFINED rank_${from})
    list(APPEND faults "${source}: its folder ${from} is not on the layer map")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${include}")
    layer_unit("${included}" to)
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    # A folder off the map (tests/, bench/) is above everything.
    if(NOT DEFINED rank_${to} OR NOT rank_${to} GREATER rank_${from})
      list(APPEND faults "${source} includes ${included}: ${to} is not in a layer below ${from}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(NOTICE "${text}")
  list(LENGTH faults count)
  message(FATAL_ERROR "Includes against the layer map in docs/layers.md: ${count}")
endif()
