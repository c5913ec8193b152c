#include "GenericFace.h"

namespace kalvex {

template class Array<GenericFace>;
template class Store<GenericFace>;

GenericFace::GenericFace()
    : m_aCorners("generic face corners"), m_aNeighbours("generic face neighbours"),
      m_aTCIndices("generic face TC indices")
{
}

GenericFace::GenericFace(const GenericFace &cSource) : GenericFace()
{
    *this = cSource;
}

GenericFace &GenericFace::operator=(const GenericFace &cSource)
{
    // The stores transfer on assignment; the polygon list relocates its records through a
    // const source and frees the old ones right after, so nothing is lost.
    GenericFace &cFrom = const_cast<GenericFace &>(cSource);
    if (&cFrom != this)
    {
        m_aCorners = cFrom.m_aCorners;
        m_aNeighbours = cFrom.m_aNeighbours;
        m_aTCIndices = cFrom.m_aTCIndices;
    }
    return *this;
}

void GenericFace::Clear()
{
    m_aCorners.Clear();
    m_aNeighbours.Clear();
    m_aTCIndices.Clear();
}

} // namespace kalvex
