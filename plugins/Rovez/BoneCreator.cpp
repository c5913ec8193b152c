#include "BoneCreator.h"

namespace kalvex {

BoneCreator::BoneCreator() = default;

BoneCreator::~BoneCreator() = default;

} // namespace kalvex
