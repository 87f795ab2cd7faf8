# coilix_warnings(target): the project's warning set; errors when COILIX_WERROR is on.
function(coilix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
    -Wno-missing-field-initializers)
  if(COILIX_PLATFORM STREQUAL "web")
    # emscripten's clang warns of an unused constant where the desktop's gcc does not: the desktop build is where
    # the warnings are judged, so a file that passes there does not fail the page under warnings as errors.
    target_compile_options(${target} PRIVATE -Wno-unused-const-variable)
  endif()
  if(COILIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
