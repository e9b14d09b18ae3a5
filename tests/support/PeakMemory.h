#pragma once

// This process's memory as the kernel counts it, for tests and benchmarks that bound a peak.

// The resident size now (VmRSS) and the peak since the start or the last reset (VmHWM), in
// bytes. Throw std::runtime_error when /proc/self/status says neither.
long long ResidentBytes();
long long PeakResidentBytes();

// Lets the peak start again from the resident size now, so that the next peak is one step's own.
void ResetPeakResident();
