#include "BoneManipulator.h"

namespace kalvex {

BoneManipulator::BoneManipulator() = default;

BoneManipulator::~BoneManipulator() = default;

} // namespace kalvex
