// The geometry's record in scene files: the current layout and every older one.
#include "mesh/XGeometry.h"

#include "Error.h"
#include "Stream.h"
#include "Transformation.h"
#include "mesh/Layer3D.h"
#include "subdivision/XSubdivisionLevel.h"


namespace kalvex {

namespace {

/// The least number of bytes one sculpt layer of the layouts before 503 takes: transparency,
/// a text and a byte.
constexpr uint64_t s_iLeastLayerRecord = 9;

} // namespace

// Loading and storing share this one routine, so the order of the statements is the file layout: a
// field moved, added or dropped without a version test shifts everything read after it. Each
// version test brackets the streams that hold the field.
void XGeometry::Serialize(Stream &cStream)
{
    const bool bStoring = cStream.IsStoring();
    // This flag precedes even the base class data, and its presence depends on the class version
    // rather than the stream version tested below.
    if (cStream.ClassVersion(XGeometry::StaticClass()) > 0)
        m_bPtexDisabled.Serialize(cStream);
    if (!cStream.IsOlderThan(300))
        TreeNode::Serialize(cStream);
    if (cStream.IsNewerThan(502))
        XLayerContainer::Serialize(cStream);

    if (!cStream.IsOlderThan(30))
    {
        // Placeholders that keep three bytes of the layout occupied: written as zeros, read and
        // dropped.
        unsigned char aUnused[3] = {0, 0, 0};
        for (unsigned char &iByte : aUnused)
            cStream == iByte;
        if (cStream.IsOlderThan(300) && !bStoring)
        {
            QString sName;
            int32_t iUnused = 0;
            cStream >> sName >> iUnused;
            SetName(sName);
            // These streams carry no material link here, so the first material in the node list is
            // taken, or null when there is none.
            m_pMaterial.SetValue(nullptr, Attribute::tfSilent);
            for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
                if (pNode->IsKindOf(kalvex::Material::StaticClass()))
                {
                    m_pMaterial.SetValue(dynamic_cast<kalvex::Material *>(pNode), Attribute::tfSilent);
                    break;
                }
            auto *pLevel = new XSubdivisionLevel();
            // The level joins the geometry before its data is read, so the handler below has to
            // delete it again when reading throws.
            AddLevel(pLevel, false);
            try
            {
                pLevel->Serialize(cStream);
            }
            catch (...)
            {
                // Nothing half-read stays in the geometry.
                delete pLevel;
                throw;
            }
        }
        if (!cStream.IsOlderThan(39))
        {
            if (bStoring)
            {
                // A geometry without levels stores index 0 rather than making a level to store.
                const XSubdivisionLevel *pActive = GetLowestLevel() ? GetActiveLevel() : nullptr;
                // The stored number is only kept on loading; the loop over the levels further down
                // picks the active level from the hidden face counts.
                const uint32_t iIndex = pActive ? pActive->Index() : 0;
                cStream << iIndex;
            }
            else
                cStream >> m_iStoredActiveLevel;
        }
        if (!cStream.IsOlderThan(77))
        {
            if (bStoring)
            {
                // -1 stands for no mirror layer.
                const int32_t iMirror = m_pMirrorLayer ? int32_t(LayerIndex(m_pMirrorLayer)) : -1;
                cStream << iMirror;
            }
            else
            {
                int32_t iMirror = -1;
                cStream >> iMirror;
                // With 3 layers, index 2 gives the last one, while 3, -1 or a layer that is no
                // Layer3D gives null.
                m_pMirrorLayer = iMirror >= 0 && uint32_t(iMirror) < LayerCount()
                                     ? dynamic_cast<Layer3D *>(Layer(uint32_t(iMirror)))
                                     : nullptr;
            }
        }
    }

    if (XSubdivisionLevel *pLowest = GetLowestLevel())
        pLowest->TempFileBase();

    // Versions 55 to 502 keep their layers here; from 503 on XLayerContainer has already handled
    // them above.
    if (!bStoring && !cStream.IsOlderThan(55) && cStream.IsOlderThan(503))
        SerializeOldLayers(cStream);

    if (!bStoring && cStream.IsOlderThan(300))
    {
        XSubdivisionLevel *pLowest = GetLowestLevel();
        if (!cStream.IsOlderThan(78))
        {
            uint32_t iCount = 0;
            cStream >> iCount;
            // The count is widened before multiplying: 0x40000000 entries come to 0x100000000
            // bytes, where 32 bits would wrap to 0.
            cStream.RequireBytes(uint64_t(iCount) * sizeof(uint32_t));
            Store<unsigned int> aTable("geometry symmetry");
            if (!aTable.SetItemCount(iCount, false))
                Error::ThrowBadAlloc();
            if (iCount)
                cStream.Read(aTable.Items(), uint64_t(iCount) * sizeof(uint32_t));
            // The table is read even without a level to take it, so that the stream stands at the
            // next field.
            if (pLowest)
                pLowest->m_aSymmetryTable = aTable;
        }
        if (!cStream.IsOlderThan(80))
        {
            Vector vAxis;
            cStream >> vAxis;
            if (pLowest)
                pLowest->m_vSymmetryAxis = vAxis;
        }
    }

    if (!cStream.IsOlderThan(124))
        cStream == m_bLevelDataOnDisk;

    // The last level with a face not hidden wins. With 100, 400 and 1600 faces, of which 100, 0
    // and 1600 are hidden, level 1 becomes active. When no level qualifies, the link stays as it
    // was.
    if (!bStoring)
        for (XSubdivisionLevel *pLevel = GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
            if (pLevel->m_iHiddenFaceCount < pLevel->FaceCount())
                m_pActiveLevel.SetValue(pLevel, Attribute::tfSilent);

    if (!bStoring && !cStream.IsOlderThan(207) && cStream.IsOlderThan(300))
    {
        // The placement was stored here; without a transformation above, its bytes cannot be
        // told apart from what follows.
        kalvex::Transformation *pTransformation = Transformation();
        if (!pTransformation)
            cStream.ReportCorruption();
        else
            pTransformation->Serialize(cStream);
    }
    if (!cStream.IsOlderThan(208) && cStream.IsOlderThan(217))
    {
        unsigned char iUnused = 0;
        cStream == iUnused;
    }
    if (cStream.IsNewerThan(342))
        m_pMaterial.Serialize(cStream);
}

// Runs on loading only. All layers are created first, then the active one is selected, and then
// each reads its own record in list order.
void XGeometry::SerializeOldLayers(Stream &cStream)
{
    uint32_t iCount = 0;
    int32_t iActive = -1;
    cStream >> iCount >> iActive;
    cStream.RequireBytes(uint64_t(iCount) * s_iLeastLayerRecord);

    // The layers made here go again when their records are damaged: nothing half-read stays.
    XLayer *pOldFirst = m_pFirstLayer;
    // Counts on new layers standing ahead of the former first one, and on DiscardLayer moving the
    // head on. With no earlier layers pOldFirst is null and the list is emptied.
    const auto DiscardNew = [&] {
        while (m_pFirstLayer && m_pFirstLayer != pOldFirst)
            DiscardLayer(m_pFirstLayer);
    };
    for (uint32_t i = 0; i < iCount; ++i)
        if (!CreateSculptLayer(nullptr, nullptr))
        {
            DiscardNew();
            Error::ThrowBadAlloc();
        }
    // A negative index becomes iCount, which the test below rejects: with 3 layers, -1 turns into
    // 3 and selects nothing, while 1 selects the second layer.
    const uint32_t iActiveIndex = iActive < 0 ? iCount : uint32_t(iActive);
    XLayer *pActive = m_pFirstLayer;
    for (uint32_t i = 0; pActive && i < iActiveIndex; ++i)
        pActive = pActive->m_pNext;
    if (iActiveIndex < iCount && pActive)
        SetActiveSculptLayer(dynamic_cast<Layer3D *>(pActive));
    try
    {
        for (XLayer *pLayer = m_pFirstLayer; pLayer; pLayer = pLayer->m_pNext)
            pLayer->Serialize(cStream);
    }
    catch (...)
    {
        DiscardNew();
        throw;
    }
}

} // namespace kalvex
