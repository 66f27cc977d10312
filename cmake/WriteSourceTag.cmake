# Run at build time: writes the source file that defines BuildInfo's source tag from the
# checkout's revision, seven hexadecimal digits, or the fallback "0000000" where the tree has
# no git or git cannot tell. The file is rewritten only when its text changes, so a build
# after a commit compiles this one file and a build without one compiles nothing.
#   cmake -DGIT=... -DSOURCE_DIR=... -DOUTPUT=... -P WriteSourceTag.cmake
set(tag "")
if(GIT)
  execute_process(COMMAND "${GIT}" rev-parse --short=7 HEAD
    WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE revision
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE result)
  if(result EQUAL 0 AND revision MATCHES "^[0-9a-f]+$")
    set(tag "${revision}")
  endif()
endif()
if(tag)
  set(known true)
else()
  set(tag "0000000")
  set(known false)
endif()
set(text "// Written by the build (cmake/WriteSourceTag.cmake) from the checkout's revision.
#include \"platform/system/BuildInfo.h\"

namespace BuildInfo
{
	const char *const sourceTag = \"${tag}\";
	const bool hasSourceTag = ${known};
}
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
