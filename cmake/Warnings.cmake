function(brightmill_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports impossible overlaps inside std::string's inlined copies at -O2 (a known
    # false positive of its -Wrestrict); it says nothing about our code.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(BRIGHTMILL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
