// Face kernels 256 to 383.
#include "FaceKernelSlice.h"

template void kalvex::detail::FillFaceKernelSlice<2>();
