// A sculpt layer's record in scene files, every old layout included, and its link check.
#include "mesh/Layer3D.h"
#include "mesh/ValidityError.h"

#include "Error.h"
#include "Stream.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <vector>

namespace {

[[noreturn]] void ThrowInvalidLayer3D(const char *pMessage, uint32_t iLine)
{
    kalvex::detail::ThrowInvalid("Layer3D::CheckValidity", "Object", pMessage, iLine);
}

/// Level i of the geometry, walking the existing chain only: reading a file never makes a
/// level.
XSubdivisionLevel *ExistingLevel(const kalvex::XGeometry &cGeometry, unsigned iIndex)
{
    XSubdivisionLevel *pLevel = cGeometry.GetLowestLevel();
    for (unsigned i = 0; pLevel && i < iIndex; ++i)
        pLevel = pLevel->NextLevel(false);
    return pLevel;
}

/// The least number of bytes a child layer's record of the layouts before 503 takes: its
/// transparency.
constexpr uint64_t s_iLeastChildRecord = 4;

} // namespace

void Layer3D::Serialize(kalvex::Stream &cStream)
{
    const bool bStoring = cStream.IsStoring();
    if (cStream.IsNewerThan(502))
        XLayer::Serialize(cStream);

    if (cStream.IsOlderThan(339))
    {
        // Only read: the transparency, then a text and a byte of a removed feature.
        float fTransparency = 0.0f;
        QString sDropped;
        unsigned char iDropped = 0;
        cStream >> fTransparency >> sDropped >> iDropped;
        ChangeTransparency(fTransparency, true, false);
    }
    else
    {
        Node::Serialize(cStream);
        float fTransparency = m_fTransparency;
        bool bVisible = TreeNode::Visible();
        cStream == fTransparency;
        cStream == bVisible;
        if (!bStoring && cStream.IsNewerThan(502))
        {
            // The links just read are checked only after the whole file: the values are taken
            // as they are, without walking to ancestors, children or the mesh.
            m_fTransparency = fTransparency;
            m_cVisible.SetValue(bVisible, kalvex::Attribute::tfSilent);
        }
        else if (!bStoring)
        {
            ChangeTransparency(fTransparency, true, false);
            SetVisible(bVisible);
        }
    }

    if (cStream.IsNewerThan(502))
    {
        cStream == m_pLevelData;
        cStream == m_pGeometry;
        m_pLock.Serialize(cStream);
    }
    else
    {
        for (LayerLevel *pEntry = m_pLevelData; pEntry; pEntry = pEntry->m_pNext)
            pEntry->Serialize(cStream);
    }

    if (cStream.IsOlderThan(90))
    {
        // No lock was stored: the layer is locked to the last level it has offsets on.
        if (!bStoring)
            for (LayerLevel *pEntry = m_pLevelData; pEntry; pEntry = pEntry->m_pNext)
                if (pEntry->m_iRecordCount != 0)
                    m_pLock.SetValue(pEntry->m_pLevel, kalvex::Attribute::tfSilent);
    }
    else if (cStream.IsOlderThan(374))
    {
        if (bStoring)
        {
            const int32_t iID = kalvex::detail::SceneServices::Current().LevelID(m_pLock.Value());
            cStream << iID;
        }
        else
        {
            int32_t iID = -1;
            cStream >> iID;
            XSubdivisionLevel *pLock = nullptr;
            if (iID >= 0)
            {
                pLock = dynamic_cast<XSubdivisionLevel *>(kalvex::detail::SceneServices::Current().LevelByID(iID));
                if (!pLock && m_pGeometry)
                    pLock = ExistingLevel(*m_pGeometry, unsigned(iID) & 0xFFFFu);
            }
            m_pLock.SetValue(pLock, kalvex::Attribute::tfSilent);
        }
    }
    else
    {
        m_pLock.Serialize(cStream);
    }

    if (!cStream.IsOlderThan(110))
    {
        unsigned char iUnused = 0;
        cStream == iUnused;
    }
    if (!cStream.IsOlderThan(113))
        cStream == m_fAppliedTransparency;

    // Files from before child layers were objects of their own carry them here.
    if (bStoring || cStream.IsOlderThan(114) || cStream.ClassVersion(Layer3D::StaticClass()) >= 1)
        return;
    // Since layers link each other in the file, children are objects of their own: an inline
    // list there is damage. Read as such, a child's record would replace the level data and
    // geometry that creating it gave it with links from the file, orphaning its entries.
    if (cStream.IsNewerThan(502))
    {
        cStream.ReportCorruption();
        return;
    }
    uint32_t iCount = 0;
    int32_t iActive = -1;
    cStream >> iCount >> iActive;
    cStream.RequireBytes(uint64_t(iCount) * s_iLeastChildRecord);
    for (uint32_t i = 0; i < iCount; ++i)
    {
        Layer3D *pChild = Layer3D::Create(m_pGeometry, nullptr);
        if (!pChild)
            kalvex::Error::ThrowBadAlloc();
        pChild->m_pParent = this;
        pChild->m_pNext = m_pFirstChild;
        if (m_pFirstChild)
            m_pFirstChild->m_pPrevious = pChild;
        m_pFirstChild = pChild;
    }
    const uint32_t iActiveIndex = iActive < 0 ? iCount : uint32_t(iActive);
    XLayer *pActive = m_pFirstChild;
    for (uint32_t i = 0; pActive && i < iActiveIndex; ++i)
        pActive = pActive->m_pNext;
    if (pActive && m_pGeometry)
        m_pGeometry->SetActiveSculptLayer(dynamic_cast<Layer3D *>(pActive));
    for (XLayer *pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
        pChild->Serialize(cStream);
}

void Layer3D::CheckValidity(DiagnosticLevel eLevel) const
{
    XLayer::CheckValidity(eLevel);
    if (m_pGeometry)
    {
        unsigned iFound = 0;
        for (unsigned i = 0; i < m_pGeometry->LayerCount(); ++i)
        {
            const XLayer *pLayer = m_pGeometry->Layer(i);
            if (pLayer && pLayer->ID() == ID() && ++iFound > 1)
                ThrowInvalidLayer3D("Layer exists more than once in geometry", __LINE__);
        }
        if (iFound == 0)
            ThrowInvalidLayer3D("Cannot find layer in geometry", __LINE__);
    }
    if (const XSubdivisionLevel *pLock = m_pLock.Value())
    {
        const kalvex::Geometry *pLockGeometry = pLock->Geometry();
        if (!m_pGeometry || !pLockGeometry || pLockGeometry->ID() != m_pGeometry->ID())
            ThrowInvalidLayer3D("Locked mesh points to wrong geometry", __LINE__);
    }
}
