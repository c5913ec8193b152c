#pragma once
// The body of one slice of the face kernel table; included only by FaceKernels<N>.cpp.

#include "FaceKernel.h"
#include "FaceKernelTable.h"

namespace kalvex::detail {

template <unsigned iFirst, unsigned... J>
void FillFaceKernels(std::integer_sequence<unsigned, J...>)
{
    ((Briskcarve::s_aFaceKernels[iFirst + J] = &Briskcarve::FaceKernel<iFirst + J>), ...);
}

template <unsigned iSlice>
void FillFaceKernelSlice()
{
    FillFaceKernels<iSlice * s_iFaceKernelSliceSize>(std::make_integer_sequence<unsigned, s_iFaceKernelSliceSize>());
}

} // namespace kalvex::detail
