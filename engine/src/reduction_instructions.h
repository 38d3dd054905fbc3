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

// Later reductions split the target into exactly `bands` bands of rows,
// shared by the calling thread and the engine's kept threads (0, the
// default: chunks of about half a million source pixels on a large page, the
// calling thread alone on a small one), so tests can hold every split to the
// same reference and benchmarks can compare.
void SetReductionBands(int bands);

}  // namespace rv
