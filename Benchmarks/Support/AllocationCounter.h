// Counting heap allocations in benchmarks: the benchmark program's operator new counts every call.
#pragma once

#include "Core/CoreTypes.h"

/** Heap allocations made through operator new since the program started. */
int64 GetHeapAllocationCount();
