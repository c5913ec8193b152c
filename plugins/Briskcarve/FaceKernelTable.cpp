// The table of the 1024 face kernels, filled slice by slice.
#include "FaceKernelTable.h"

#include "Briskcarve.h"

namespace kalvex {

// Entries are null until `InitializeFaceKernelTable` has run; calling a kernel through the table
// before that is a call through a null pointer.
Briskcarve::FaceKernelEntry Briskcarve::s_aFaceKernels[Briskcarve::s_iFaceKernelCount] = {};
void (*Briskcarve::s_pFaceKernelProbe)(unsigned) = nullptr;
void (*Briskcarve::s_pPatchWalkOverride)(Briskcarve &, unsigned) = nullptr;

void InitializeFaceKernelTable()
{
    // Eight slices of 128 make 1024: the last call ends at entry 1023.
    detail::FillFaceKernelSlice<0>();
    detail::FillFaceKernelSlice<1>();
    detail::FillFaceKernelSlice<2>();
    detail::FillFaceKernelSlice<3>();
    detail::FillFaceKernelSlice<4>();
    detail::FillFaceKernelSlice<5>();
    detail::FillFaceKernelSlice<6>();
    detail::FillFaceKernelSlice<7>();
}

} // namespace kalvex
