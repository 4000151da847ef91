# Warnings are errors in our own code, in every build that tests it. The player's build (./play)
# turns TT_WERROR off: a newer compiler's new warning must not stop someone from playing.
option(TT_WERROR "Treat warnings in our own code as errors" ON)
function(tt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(TT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
