#pragma once

#include <functional>

// Where the process looks for the DLLs it loads by name: the system folder
// only, where Windows offers that (Windows 8 on, and Windows 7 with its
// DLL-search update); elsewhere at least never the current directory.
enum class DllSearch { SystemFolderOnly, WithoutCurrentDirectory };

// Asks for the system folder only, resolving SetDefaultDllDirectories at run
// time: a plain Windows 7 SP1 lacks it, and an import would stop the program
// from starting there.
DllSearch RestrictDllSearch();

// The same choice, given the step that asks for the system folder only (it
// answers whether it could): when it cannot, the current directory is taken
// out of the search.
DllSearch RestrictDllSearch(const std::function<bool()>& systemFolderOnly);
