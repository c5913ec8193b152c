// Face kernels 896 to 1023.
#include "FaceKernelSlice.h"

template void kalvex::detail::FillFaceKernelSlice<7>();
