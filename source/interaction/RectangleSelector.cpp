#include "interaction/RectangleSelector.h"

namespace GUI {

RectangleSelector::RectangleSelector(int iOperation) : m_iOperation(iOperation)
{
}

void RectangleSelector::Press(float fX, float fY)
{
    m_fStartX = m_fEndX = fX;
    m_fStartY = m_fEndY = fY;
}

void RectangleSelector::Move(float fX, float fY)
{
    m_fEndX = fX;
    m_fEndY = fY;
}

void RectangleSelector::Release(float, float)
{
    delete this;
}

} // namespace GUI
