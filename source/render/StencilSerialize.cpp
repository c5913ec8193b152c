// The stencil record of scene and settings files.
#include "render/Stencil.h"

#include "Stream.h"
#include "render/RecordExchange.h"

#include <cmath>

namespace kalvex {
namespace {

// From this version on the record holds the display attributes and the tree-node part.
constexpr int s_iStencilVersionWithAttributes = 300;

} // namespace

// The same calls read and write, so their order is the file layout: moving, adding or dropping one
// makes existing records unreadable.
void Stencil::SerializeRecord(Stream &cStream)
{
    using detail::ExchangeRecordAttribute;
    using detail::ExchangeRecordValue;
    const bool bLoading = !cStream.IsStoring();

    ExchangeRecordAttribute(cStream, m_fRotation);
    // Only x and y are in the record. Starting from the current value lets z survive loading.
    Vector cTranslation = m_cTranslation.Value();
    ExchangeRecordValue(cStream, cTranslation.x);
    ExchangeRecordValue(cStream, cTranslation.y);
    ExchangeRecordAttribute(cStream, m_fScale);
    ExchangeRecordValue(cStream, m_fAspect);
    QString sFile = m_sFile.Value();
    cStream == sFile;
    if (bLoading)
    {
        // A placement that no matrix can hold is a damaged record.
        if (!std::isfinite(m_fRotation.Value()) || !std::isfinite(cTranslation.x) || !std::isfinite(cTranslation.y) ||
            !std::isfinite(m_fScale.Value()) || !std::isfinite(m_fAspect))
            cStream.ReportCorruption();
        // The exchange above worked on local copies, so loaded values reach the attributes only
        // here, after the check for finite numbers.
        m_cTranslation.SetValue(cTranslation, Attribute::tfSilent);
        m_sFile.SetValue(sFile, Attribute::tfSilent);
    }
    // Older records end with the file name; loading one leaves the attributes below at the values
    // they had.
    if (cStream.IsOlderThan(s_iStencilVersionWithAttributes))
        return;
    ExchangeRecordAttribute(cStream, m_fVisibility);
    ExchangeRecordAttribute(cStream, m_bState);
    ExchangeRecordAttribute(cStream, m_bInvert);
    ExchangeRecordAttribute(cStream, m_bUseTiles);
    ExchangeRecordAttribute(cStream, m_bShowTiles);
    ExchangeRecordAttribute(cStream, m_fFactor);
    ExchangeRecordAttribute(cStream, m_fOffset);
    ExchangeRecordAttribute(cStream, m_bHideWhenSculpt);
    ExchangeRecordAttribute(cStream, m_bFlipX);
    ExchangeRecordAttribute(cStream, m_bFlipY);
    TreeNode::Serialize(cStream);
}

// The record holds the image's file name, not its pixels. Loading therefore fetches the image
// afterwards, when the name, visibility, inversion and state it passes on have been read.
void Stencil::Serialize(Stream &cStream)
{
    SerializeRecord(cStream);
    if (!cStream.IsStoring())
        SetImageFile(m_sFile.Value(), m_fVisibility.Value(), m_bInvert.Value(), m_bState.Value());
}

} // namespace kalvex
