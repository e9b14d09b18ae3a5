#pragma once

// Keeps the accounts' passwords inside the process: no core file, and no reading of its
// memory by other processes of the same user (ptrace, /proc/<pid>/mem). Says on standard
// error what could not be turned off; returns false then.
bool KeepMemoryPrivate();
