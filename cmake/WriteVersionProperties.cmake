# Writes the version information of the build as a properties text: the project version, the git
# commit of the sources ("-dirty" when they have uncommitted changes) and the time of the build.
# The file is rewritten only when the version or the commit changed, so an unchanged build does not
# rebuild the resources; the time is then that of the first build of this state of the sources.
#   cmake -DOUTPUT=<file> -DVERSION=<x.y.z> -DSOURCE_DIR=<repository> -P WriteVersionProperties.cmake
find_package(Git QUIET)
set(commit "unknown")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse HEAD
    OUTPUT_VARIABLE head RESULT_VARIABLE head_result OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(head_result EQUAL 0)
    set(commit ${head})
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes RESULT_VARIABLE status_result ERROR_QUIET)
    if(status_result EQUAL 0 AND NOT changes STREQUAL "")
      string(APPEND commit "-dirty")
    endif()
  endif()
endif()

set(stable_part "release=${VERSION}\ncommit_hash=${commit}\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} existing)
  string(FIND "${existing}" "${stable_part}" found)
  if(found EQUAL 0)
    return()
  endif()
endif()
string(TIMESTAMP build_time "%Y-%m-%d %H:%M:%S UTC" UTC)
file(WRITE ${OUTPUT} "${stable_part}build_timestamp=${build_time}\n")
