# How the program is linked. A command (config get, automsg post) is done in
# about a millisecond, and with the C++ runtime and ncursesw as shared libraries
# the dynamic loader took half of it: six libraries opened and mapped, some 2,400
# symbol relocations. So the C++ runtime and ncursesw with its terminfo library
# come from their static archives, which leaves libc and libm shared: users and
# groups are still looked up through the system's name service (NSS modules are
# loaded by the shared libc only), and the locale is the system's.
# docs/design.md gives the figures of each choice.

# ncursesw and terminfo, static. The archives read the terminfo database at run
# time as the shared libraries do (the same build of ncurses, the same paths).
find_library(BV_NCURSESW_ARCHIVE NAMES libncursesw.a REQUIRED)
find_library(BV_TINFO_ARCHIVE NAMES libtinfo.a)  # ncurses built without a separate tinfo has none
set(BV_CURSES_LIBRARIES ${BV_NCURSESW_ARCHIVE})
if(BV_TINFO_ARCHIVE)
  list(APPEND BV_CURSES_LIBRARIES ${BV_TINFO_ARCHIVE})
endif()

# The C++ runtime, static in the program itself. Not under the sanitizers, whose
# runtime takes over the allocation functions of the shared C++ runtime.
function(bv_link_program target)
  if(NOT BV_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# libmd (SHA-256 of a journal's old content), static for the same reason: a
# small library of digests alone, with no configuration read at run time.
find_library(BV_DIGEST_ARCHIVE NAMES libmd.a REQUIRED)
set(BV_DIGEST_LIBRARIES ${BV_DIGEST_ARCHIVE})
