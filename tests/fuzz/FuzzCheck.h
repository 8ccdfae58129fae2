#pragma once

// The invariant check of the fuzz targets: a broken invariant aborts, which libFuzzer
// reports as a crash and keeps the input as its reproducer.

#include <cstdio>
#include <cstdlib>

inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
