# coilix_warnings(target): the project's warning set; errors when COILIX_WERROR is on.
function(coilix_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
    -Wno-missing-field-initializers)
  if(COILIX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
