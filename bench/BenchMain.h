#pragma once

#include <vector>

// Each benchmark executable registers its benchmarks for the list sizes given and for a file
// of one value of hugeValueBytes: the sizes of the figures table, or small ones when the
// benchmarks only have to show that they run.
void RegisterBenchmarks(const std::vector<int>& sizes, int hugeValueBytes);
