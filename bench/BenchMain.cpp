// Shared main of the benchmark executables. --small registers them for a list of 100 records
// and a value of 100,000 bytes only, so that a test can run them all in seconds.
#include <cstring>
#include <exception>
#include <iostream>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchMain.h"

int main(int argc, char** argv)
{
    bool small = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--small") == 0)
            small = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    try {
        RegisterBenchmarks(small ? std::vector<int>{100} : std::vector<int>{1000, 100000},
                           small ? 100'000 : 50 << 20);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 2;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::cerr << argv[0] << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
