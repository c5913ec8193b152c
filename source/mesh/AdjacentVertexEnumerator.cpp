/*
 * Defines the enumerator's destructor and a vertex callback that does nothing.
 */
#include "AdjacentVertexEnumerator.h"

namespace kalvex {

AdjacentVertexEnumerator::~AdjacentVertexEnumerator() = default;

void AdjacentVertexEnumerator::ProcessAdjacentVertex(unsigned, unsigned)
{
}

} // namespace kalvex
