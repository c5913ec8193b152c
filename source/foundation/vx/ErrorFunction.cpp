// The C library's erf and erfc: piecewise rational approximations that already have the
// accuracy and the saturation points wanted here.
#include "vx/ErrorFunction.h"

#include <cmath>

namespace vx {

double Erf(double x)
{
    return std::erf(x);
}

double Erfc(double x)
{
    return std::erfc(x);
}

} // namespace vx
