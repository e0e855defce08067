# Warnings every target of ours builds with. Third-party headers come in as system headers.
function(brimble_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                           -Woverloaded-virtual -Wno-unused-parameter)
endfunction()
