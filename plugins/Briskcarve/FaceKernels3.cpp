// Face kernels 384 to 511.
#include "FaceKernelSlice.h"

template void kalvex::detail::FillFaceKernelSlice<3>();
