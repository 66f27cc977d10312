# Run at build time: reads the ELEMENT_NUMBER(NAME, id) line of every element file and
# writes the header with the PT_ constants and the list of definitions in type order.
#   cmake -DELEMENT_DIR=... -DOUTPUT=... -P GenerateElementNumbers.cmake
file(GLOB files "${ELEMENT_DIR}/*.cpp")
set(keyed "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "^ELEMENT_NUMBER\\(")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${f}: expected exactly one ELEMENT_NUMBER line, found ${count}")
  endif()
  string(REGEX MATCH "^ELEMENT_NUMBER\\(([A-Z0-9_]+), *([0-9]+)\\)" m "${lines}")
  if(NOT m)
    message(FATAL_ERROR "${f}: malformed ELEMENT_NUMBER line: ${lines}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(id "${CMAKE_MATCH_2}")
  if(id GREATER_EQUAL 512)
    message(FATAL_ERROR "${f}: element number ${id} out of range")
  endif()
  # Zero-padded key so that a plain sort orders by number.
  string(LENGTH "${id}" len)
  math(EXPR pad "3 - ${len}")
  string(REPEAT "0" ${pad} zeros)
  list(APPEND keyed "${zeros}${id}:${name}")
endforeach()
list(SORT keyed)

set(constants "")
set(xmacro "")
set(previous "")
foreach(entry IN LISTS keyed)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 key)
  list(GET parts 1 name)
  string(REGEX REPLACE "^0+([0-9])" "\\1" id "${key}")
  if(key STREQUAL previous)
    message(FATAL_ERROR "element number ${id} is defined twice")
  endif()
  set(previous "${key}")
  string(APPEND constants "constexpr int PT_${name} = ${id};\n")
  string(APPEND xmacro " \\\n\tX(${name}, ${id})")
endforeach()

set(content "// Generated from the ELEMENT_NUMBER lines of src/simulation/elements; do not edit.
#pragma once

${constants}
#define VORLIX_FOR_EACH_ELEMENT(X)${xmacro}
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
