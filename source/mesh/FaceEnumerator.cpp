/*
 * Supplies empty behaviour: Operator changes nothing and Tester answers false for any input.
 */
#include "FaceEnumerator.h"

namespace kalvex {

FaceEnumerator::~FaceEnumerator() = default;

void FaceEnumerator::Operator(Mesh *, unsigned)
{
}

bool FaceEnumerator::Tester(Mesh *, unsigned)
{
    return false;
}

} // namespace kalvex
