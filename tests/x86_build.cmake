# The 32-bit program, built from the same sources in a second tree (the
# Makefile's BUILD_X86), tested from this tree's ctest run under Wine's 32-bit
# side, in the same prefixes: its own test programs, built in that tree, with
# the paths of that tree's executables. Included by the 64-bit tree only,
# which names that tree in TERVALEN_X86_BUILD_DIR.
set(X86_TESTS ${TERVALEN_X86_BUILD_DIR}/tests)
set(X86_PROFILES root-1251 user-1251 root-1251-installer)

# The 32-bit runs need that tree and a Wine that runs 32-bit programs; without
# this check they would pass when nothing ran. Where the kernel runs no 32-bit
# x86 code at all, it and every 32-bit run are skipped (exit 77), each saying
# why; a skipped set-up does not stop the tests that need it, so each run
# makes the same check itself (harness/x86-run.sh).
add_test(NAME x86_side
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/harness/check-x86-side.sh ${CMAKE_BINARY_DIR} ${TERVALEN_X86_BUILD_DIR}
    ${X86_PROFILES})
set_tests_properties(x86_side PROPERTIES FIXTURES_SETUP x86_side SKIP_RETURN_CODE 77)
set(TERVALEN_X86_RUN ${CMAKE_CURRENT_SOURCE_DIR}/harness/x86-run.sh)

# x86_NAME PROFILE PROGRAM [ARGS...]: one 32-bit test program in one prefix.
function(tervalen_x86_test name profile program)
  add_test(NAME x86_${name}
    COMMAND ${TERVALEN_X86_RUN} ${TERVALEN_WINE_RUN} ${CMAKE_BINARY_DIR} ${profile} ${X86_TESTS}/${program} ${ARGN})
  set_tests_properties(x86_${name} PROPERTIES FIXTURES_REQUIRED x86_side SKIP_RETURN_CODE 77
    RESOURCE_LOCK "display;files_${profile}")
endfunction()

tervalen_x86_test(unit root-1251 unit_tests.exe)
tervalen_x86_test(resources root-1251 resources_tests.exe)
tervalen_x86_test(export root-1251 export_tests.exe --gtest_filter=-${ONLY_UNDER_LIMIT}:${ONLY_UNPRIVILEGED})
# Start-up, the title rule, the failed start's box, every button's export and
# shell request, the error box while running.
tervalen_x86_test(e2e root-1251 e2e_tests.exe --gtest_filter=${E2E_ON_THE_HARNESS_SCREEN})
tervalen_x86_test(e2e_error_unprivileged user-1251 e2e_tests.exe --gtest_filter=${E2E_UNPRIVILEGED})
# The system libraries loaded by hand where the safe search flags are refused:
# the 32-bit program's system folder is the one Windows redirects to its own.
tervalen_x86_test(classlib_system_library root-1251 classlib/classlib_system_library_tests.exe
  --gtest_filter=-ShellOpenWithoutTheShell.*:OneLoaderPerLibrary.*)
tervalen_x86_test(classlib_shell_missing root-1251 classlib/classlib_system_library_tests.exe
  --gtest_filter=ShellOpenWithoutTheShell.*)
