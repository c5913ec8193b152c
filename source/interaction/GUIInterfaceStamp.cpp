// The controller's stamp as brushes read it through their mask queries: the overlay stamp the
// tool selection and the Stamp tray load, placed for each stroke point before its dab.
#include "interaction/GUIInterface.h"

#include "brush/Stamp.h"

namespace GUI {

bool Interface::IsStampInUse() const
{
    return m_pStamp && m_pStamp->m_bInUse && m_pStamp->m_bImageLoaded && m_pStamp->StampImage();
}

kalvex::Image *Interface::StampImage() const
{
    return m_pStamp && m_pStamp->m_bImageLoaded ? m_pStamp->StampImage() : nullptr;
}

kalvex::Matrix Interface::StampMatrix() const
{
    if (m_pStamp)
        return m_pStamp->m_cStampMatrix;
    return InterfaceServices::StampMatrix();
}

QString Interface::StampName() const
{
    return m_pStamp && m_pStamp->m_bImageLoaded ? m_pStamp->m_sFileName : QString();
}

kalvex::Vector Interface::StampDirection() const
{
    return m_pStamp ? m_pStamp->m_cDirection : kalvex::Vector();
}

void Interface::TurnStamp(const kalvex::Vector &cNormal, const kalvex::Vector &cDirection)
{
    if (!m_pStamp || !m_pStamp->m_bImageLoaded)
        return;
    m_pStamp->SetPlacement(m_pStamp->m_cCentre, cNormal, cDirection, m_pStamp->m_fSizeX, m_pStamp->m_fSizeY,
                           m_pStamp->m_bFlipX, m_pStamp->m_bFlipY, m_pStamp->m_cViewMatrix, false);
}

} // namespace GUI
