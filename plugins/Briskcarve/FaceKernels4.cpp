// Face kernels 512 to 639.
#include "FaceKernelSlice.h"

template void kalvex::detail::FillFaceKernelSlice<4>();
