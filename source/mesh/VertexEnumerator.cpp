/*
 * Default callbacks for a vertex enumeration: Tester turns down every vertex, Operator does
 * nothing.
 */
#include "VertexEnumerator.h"

namespace kalvex {

VertexEnumerator::~VertexEnumerator() = default;

void VertexEnumerator::Operator(Mesh *, unsigned, unsigned)
{
}

bool VertexEnumerator::Tester(Mesh *, unsigned, unsigned)
{
    return false;
}

} // namespace kalvex
