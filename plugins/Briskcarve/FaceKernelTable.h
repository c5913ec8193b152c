#pragma once
// Filling the table of the 1024 face kernels. The instances are made in eight translation
// units of 128 each (FaceKernels0.cpp to FaceKernels7.cpp), so that a build spreads them.

#include <utility>

namespace kalvex {

/// Points every entry of `Briskcarve::s_aFaceKernels` at its kernel; run when the plug-in loads.
void InitializeFaceKernelTable();

namespace detail {

inline constexpr unsigned s_iFaceKernelSliceSize = 128;
inline constexpr unsigned s_iFaceKernelSliceCount = 8;

/// Entries iSlice × 128 to iSlice × 128 + 127.
template <unsigned iSlice>
void FillFaceKernelSlice();

extern template void FillFaceKernelSlice<0>();
extern template void FillFaceKernelSlice<1>();
extern template void FillFaceKernelSlice<2>();
extern template void FillFaceKernelSlice<3>();
extern template void FillFaceKernelSlice<4>();
extern template void FillFaceKernelSlice<5>();
extern template void FillFaceKernelSlice<6>();
extern template void FillFaceKernelSlice<7>();

} // namespace detail

} // namespace kalvex
