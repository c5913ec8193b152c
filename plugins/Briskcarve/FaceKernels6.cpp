// Face kernels 768 to 895.
#include "FaceKernelSlice.h"

template void kalvex::detail::FillFaceKernelSlice<6>();
