#pragma once
// Allocations made by the benchmark process so far. The replaced operator new
// and delete live in a source file of their own, out of sight of the measured
// code, so the compiler never inlines them into it and the count reads what a
// game build does.
long AllocationsSoFar();
