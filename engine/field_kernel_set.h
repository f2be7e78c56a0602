// One kernel set. Each field_kernels_<set>.cpp defines ORVANE_KERNEL_NS and includes this file; it is
// built with that instruction set's compiler options (engine/CMakeLists.txt), so the same loops are
// compiled once per set. The whole engine is built with -ffp-contract=off: the compiler never fuses a
// multiply and an add by itself, since a fused operation rounds once where the plain loops round twice.
// The fused multiply-adds the kernels do use are written out as intrinsics: the AVX-512 exponential's
// series and the single-precision steps.
#pragma once
#include <algorithm>
#include <iterator>

#include "field_kernel_loops.h"
#include "field_kernel_step_hook.h"

namespace orvane::kernels::ORVANE_KERNEL_NS {

// The emission kernels in the order of the models' entries (physics/emission_model.h), one for each.
constexpr EmissionKernel kEmissionKernels[] = {Emission, SpreadEmission};
static_assert(std::size(kEmissionKernels) == physics::kEmissionModels.size(), "a kernel for each model");

KernelSet Kernels(const char* name) {
  KernelSet set{name, {}, Points, Step};
  std::copy(std::begin(kEmissionKernels), std::end(kEmissionKernels), set.emission.begin());
  return set;
}

}  // namespace orvane::kernels::ORVANE_KERNEL_NS
