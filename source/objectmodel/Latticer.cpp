/*
 * Supplies a base whose six lattice queries throw an error carrying their own name, so a derived
 * class must override each query that its users call.
 */
#include "Latticer.h"

namespace kalvex {

Latticer::Latticer()
{
    LoadTemplate(QString(), false);
}

Latticer::~Latticer() = default;

unsigned Latticer::LatticerCount() const
{
    // No return follows, here or below: ThrowNotOverridden must never come back.
    ThrowNotOverridden("kalvex::Latticer::LatticerCount");
}

unsigned Latticer::LatticerLevel(unsigned) const
{
    ThrowNotOverridden("kalvex::Latticer::LatticerLevel");
}

unsigned Latticer::LatticerFaceIndex(unsigned, unsigned, unsigned) const
{
    ThrowNotOverridden("kalvex::Latticer::LatticerFaceIndex");
}

unsigned Latticer::LatticerVertexIndex(unsigned, unsigned, unsigned) const
{
    ThrowNotOverridden("kalvex::Latticer::LatticerVertexIndex");
}

unsigned Latticer::LatticerTCIndex(unsigned, unsigned, unsigned) const
{
    ThrowNotOverridden("kalvex::Latticer::LatticerTCIndex");
}

unsigned Latticer::LatticerIndexByFaceIndex(unsigned) const
{
    ThrowNotOverridden("kalvex::Latticer::LatticerIndexByFaceIndex");
}

} // namespace kalvex
