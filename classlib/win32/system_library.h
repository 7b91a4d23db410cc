#pragma once

#include <windows.h>

// A DLL of the system folder, loaded from there only (never from beside the
// executable or the current directory) and kept for the object's life.
class TSystemLibrary {
public:
    explicit TSystemLibrary(const wchar_t* name) noexcept;
    ~TSystemLibrary();
    TSystemLibrary(const TSystemLibrary&) = delete;
    TSystemLibrary& operator=(const TSystemLibrary&) = delete;

    // The exported function of that name, or null when the library or the
    // function is missing.
    void* Function(const char* name) const noexcept;

private:
    HMODULE module_;
};

// The system library of that name as the program keeps it: loaded at the
// first call, whoever makes it, and kept while the program runs (the objects
// and window classes it hands out stay in use). One loader for each library.
const TSystemLibrary& SystemLibrary(const wchar_t* name);
