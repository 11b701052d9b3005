function(brightmill_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wno-missing-field-initializers)
  if(BRIGHTMILL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
