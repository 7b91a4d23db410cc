# How every Windows program of the build is hardened, with what Debian's
# mingw-w64 toolchain gives (bookworm: GCC 12, binutils 2.40; trixie: GCC 14,
# binutils 2.44). tests/executable/check_executable.py checks each mark in
# the built programs.

# ASLR and DEP; high-entropy ASLR exists only for 64-bit images (i686 ld
# refuses the flag).
add_link_options(-Wl,--dynamicbase -Wl,--nxcompat)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_link_options(-Wl,--high-entropy-va)
else()
  # The 32-bit program registers no SEH handlers (i686 GCC unwinds with
  # DWARF-2 tables), and GNU ld cannot make a SafeSEH table: the mark says
  # so, where Windows' binary checks would otherwise fail it.
  add_link_options(-Wl,--no-seh)
endif()

# Stack protection, as Debian builds its own packages; mingw's libssp links
# statically and draws its guard from the system's random source.
set(TERVALEN_STACK_PROTECTION -fstack-protector-strong)
add_compile_options(${TERVALEN_STACK_PROTECTION})
add_link_options(${TERVALEN_STACK_PROTECTION})

# Neither release's toolchain gives the CET shadow-stack-compatible mark or
# Control Flow Guard: GCC has no -mguard=cf (its -fcf-protection only adds
# ENDBR instructions, which Windows ignores), and GNU ld writes neither the
# mark nor the guard tables.
