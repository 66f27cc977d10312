# vorlix_library(NAME [DIRS dir... [RECURSE]] [FILES file...] [EXCEPT file...] [DEPS target...])
# One static library per layer of the program, called bottom to top: a library links only
# the libraries above whose call it stands (the layer test checks it, and that no source
# includes a header of a library it does not link). A library takes whole folders under
# src/ by glob, so adding a file needs no edit here; where a folder is shared between two
# layers, the folder's sources.cmake names the files that go to one of them (FILES) and the
# other takes the rest (EXCEPT). Headers are listed too, so that the build knows which
# library owns every file; Main.cpp is the executable's own.
function(vorlix_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DIRS;FILES;EXCEPT;DEPS" ${ARGN})
  set(sources ${ARG_FILES})
  foreach(dir IN LISTS ARG_DIRS)
    if(ARG_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
    else()
      file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp" "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCEPT)
    list(REMOVE_ITEM sources ${ARG_EXCEPT})
  endif()
  list(FILTER sources EXCLUDE REGEX "/platform/Main\\.cpp$")
  list(SORT sources)
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/generated")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    add_dependencies(${name} vorlix_generated)
  else()
    add_library(${name} INTERFACE ${sources})
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_BINARY_DIR}/generated")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VORLIX_LIBRARIES ${name})
endfunction()
