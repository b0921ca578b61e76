# Warnings and sanitizers shared by every target of the project.
add_library(vocarix_options INTERFACE)
target_compile_options(vocarix_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)

if(VOCARIX_SANITIZE)
  string(REPLACE ";" "," sanitizers "${VOCARIX_SANITIZE}")
  target_compile_options(vocarix_options INTERFACE -fsanitize=${sanitizers} -fno-omit-frame-pointer)
  target_link_options(vocarix_options INTERFACE -fsanitize=${sanitizers})
endif()

# Collects the sources of one library below DIR; new files are picked up at the next build.
function(vocarix_glob_sources out dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
