#pragma once

// This test program's own import table, where a test puts a layer beneath
// the program's calls of a system function.
namespace test {

// Puts `replacement` in the import table entry through which this program
// calls `function` of `library` (such as "kernel32.dll"); returns what the
// entry held, or null when the program does not import that function from
// that library.
void* SwapImport(const char* library, const char* function, void* replacement);

}  // namespace test
