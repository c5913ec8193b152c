// The stamp's texels as floats, reloaded only when the active mask changes.
#include "Briskcarve.h"

#include "Image.h"
#include "PixelDescriptor.h"

#include <cstddef>
#include <cstdint>

namespace kalvex {

bool Briskcarve::IsVectorStampName(const QString &sName)
{
    return sName.contains(QLatin1String(".vdm"), Qt::CaseSensitive) ||
           sName.contains(QLatin1String("_vdm"), Qt::CaseSensitive);
}

void Briskcarve::RefreshStampCache()
{
    if (!IsMaskEnabled(mtActive))
        return;
    Image *pImage = MaskImage(mtActive);
    if (!pImage)
        return;
    const void *pData = pImage->Data(-1, false);
    const bool bInverted = IsMaskInverted(mtActive);
    const float fFactor = MaskFactor(mtActive);
    const QString sName = MaskName(mtActive);
    if (pImage == m_pStampImage && pData == m_pStampImageData && bInverted == m_bStampInverted &&
        fFactor == m_fStampFactor && sName == m_sStampName)
        return;

    m_pStampImage = pImage;
    m_pStampImageData = pData;
    m_bStampInverted = bInverted;
    m_fStampFactor = fFactor;
    m_iStampWidth = int(pImage->Width());
    m_iStampHeight = int(pImage->Height());
    m_bStampBuildUp = MaskBuildUp(mtActive);
    m_sStampName = sName;
    delete[] m_pStampData;
    m_pStampData = nullptr;
    m_bVectorStamp = IsVectorStampName(sName);
    // An image without data or without pixels leaves no texels: the stroke's dabs then move
    // nothing instead of reading the texels of an earlier stamp.
    if (!pData || m_iStampWidth <= 0 || m_iStampHeight <= 0)
        return;

    const int iChannels = m_bVectorStamp ? 3 : 1;
    const size_t iCount = size_t(m_iStampWidth) * size_t(m_iStampHeight) * size_t(iChannels);
    m_pStampData = new float[iCount];
    const PixelDescriptor cFormat(int8_t(iChannels), PixelDescriptor::eFloat);
    pImage->getTile(0, 0, m_iStampWidth, m_iStampHeight, m_pStampData, &cFormat);
    for (size_t i = 0; i < iCount; ++i)
        m_pStampData[i] = bInverted ? fFactor * (1.0f - m_pStampData[i]) : fFactor * m_pStampData[i];
}

} // namespace kalvex
