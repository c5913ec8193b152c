#include "PivotManipulator.h"

namespace kalvex {

PivotManipulator::PivotManipulator() = default;

PivotManipulator::~PivotManipulator() = default;

} // namespace kalvex
