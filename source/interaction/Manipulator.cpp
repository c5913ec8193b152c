#include "Manipulator.h"

namespace kalvex {

Manipulator::Manipulator(Transformation *pTarget, int iMode, float fSize, int iOptions, Node *pOwner)
    : m_pTarget(pTarget), m_iMode(iMode), m_fSize(fSize), m_iOptions(iOptions), m_pOwner(pOwner)
{
}

Manipulator::~Manipulator() = default;

void Manipulator::Draw() {}

} // namespace kalvex
