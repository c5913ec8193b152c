// Face kernels 640 to 767.
#include "FaceKernelSlice.h"

template void kalvex::detail::FillFaceKernelSlice<5>();
