// The instruction sets and the threads the reduction may use. It takes the widest the
// processor offers; tests lower the limit to hold every form to the same
// reference on one machine.
#pragma once

namespace rv {

enum class ReductionInstructions { Portable, Sse2, Avx2, Avx512 };

// The widest set this build and this processor can run.
ReductionInstructions BestReductionInstructions();

// Later reductions use at most `limit` (Avx512 lifts the limit).
void LimitReductionInstructions(ReductionInstructions limit);

// Later reductions of a large page split it into exactly `bands` bands of
// rows, one thread each (0, the default: one per processor), so tests can
// hold every split to the same reference and benchmarks can compare.
void SetReductionBands(int bands);

}  // namespace rv
