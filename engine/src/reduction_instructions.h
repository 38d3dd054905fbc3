// The instruction sets the reduction may use. It takes the widest the
// processor offers; tests lower the limit to hold every form to the same
// reference on one machine.
#pragma once

namespace rv {

enum class ReductionInstructions { Portable, Sse2, Avx2, Avx512 };

// The widest set this build and this processor can run.
ReductionInstructions BestReductionInstructions();

// Later reductions use at most `limit` (Avx512 lifts the limit).
void LimitReductionInstructions(ReductionInstructions limit);

}  // namespace rv
