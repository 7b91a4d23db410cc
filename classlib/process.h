#pragma once

// Processes, by their system id.
unsigned long CurrentProcessId() noexcept;

// True while a process with that id exists and has not ended; a process that
// this one may not look at counts as running.
bool ProcessIsRunning(unsigned long processId) noexcept;
