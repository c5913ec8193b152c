// Face kernels 0 to 127.
#include "FaceKernelSlice.h"

template void kalvex::detail::FillFaceKernelSlice<0>();
