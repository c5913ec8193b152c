// Face kernels 128 to 255.
#include "FaceKernelSlice.h"

template void kalvex::detail::FillFaceKernelSlice<1>();
