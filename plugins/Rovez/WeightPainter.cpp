#include "WeightPainter.h"

namespace kalvex {

WeightPainter::WeightPainter() = default;

WeightPainter::~WeightPainter() = default;

} // namespace kalvex
