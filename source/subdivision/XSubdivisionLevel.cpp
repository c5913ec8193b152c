/*
 * Implements one level in a chain of subdivision meshes, linked to the level below and the one
 * above. A level finds its geometry through its parent and remembers it, creates the next level on
 * request, and keeps recorded counts apart from the live mesh counts. Its temporary files hang on
 * a prefix that is chosen at the first need, held through LevelTempFiles and released by the
 * destructor. Cached positions and renderers are dropped when the kernel announces a memory-hungry
 * task.
 */
#include "subdivision/XSubdivisionLevel.h"

#include "Error.h"
#include "Kernel.h"
#include "MeshRenderer.h"
#include "Preferences.h"
#include "mesh/Layer3D.h"
#include "mesh/XGeometry.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/InstanceSuffix.h"
#include "subdivision/LayerChangeFiles.h"
#include "subdivision/LevelTempFiles.h"
#include "subdivision/SubdivisionSettings.h"

#include <QtCore/QDir>

using namespace kalvex;
using detail::LevelTempFiles;

XSubdivisionLevel::XSubdivisionLevel()
    : Mesh(typeQuad),
      SubdivisionLevel(typeQuad),
      XMesh()
{
    SetUp();
}

XSubdivisionLevel::XSubdivisionLevel(unsigned iFaceCount, unsigned iVertexCount, unsigned iReserved, unsigned iTCCount,
                                     bool bQuads)
    : Mesh(bQuads ? typeQuad : typeTriangle),
      SubdivisionLevel(bQuads ? typeQuad : typeTriangle),
      XMesh(iFaceCount, iVertexCount, iReserved, iTCCount, bQuads)
{
    SetUp();
    // The recorded counts start at the requested sizes, so TotalFaceCount answers correctly before
    // any face is filled in.
    m_iRecordedFaceCount = iFaceCount;
    m_iRecordedVertexCount = iVertexCount;
    m_iVertexCount = iVertexCount;
}

void XSubdivisionLevel::SetUp()
{
    m_pPrevLevel.SetVisible(false);
    m_pNextLevel.SetVisible(false);
    // The kernel's event reaches this level as a value change of m_eLevelMemory, which OnNodeEvent
    // handles by freeing caches.
    m_eLevelMemory.Connect(kalvex::Kernel()->m_eMemoryTaskBegin);
    LoadTemplate(QString(), false);
}

XSubdivisionLevel::~XSubdivisionLevel()
{
    // Every sculpt layer of the geometry, child layers included, drops its data for this level.
    // The stack's enumeration visits each layer once, even where damaged links run in a circle.
    if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(Geometry()))
    {
        const unsigned iCount = pGeometry->LayerCount();
        for (unsigned i = 0; i < iCount; ++i)
            if (auto *pSculpt = dynamic_cast<Layer3D *>(pGeometry->Layer(i)))
                pSculpt->RemoveLevelData(this);
    }
    LevelTempFiles::Release(m_sTempFilePrefix);
}

XSubdivisionLevel *XSubdivisionLevel::NextLevel(bool bCreate)
{
    // Any next-level request of a benchmark run silences the level messages for good.
    detail::SubdivisionSettings::FollowBenchmarkMode();
    XSubdivisionLevel *pNext = dynamic_cast<XSubdivisionLevel *>(m_pNextLevel.Value());
    // A link to a level of another class counts as no link here, so with bCreate set it leads to
    // creation as well.
    if (pNext || !bCreate)
        return pNext;
    return CreateNextLevel();
}

// Counts the links down to the lowest level, which has index 0; the third level of a chain gets 2.
// The chain is walked on each call, so the cost grows with depth.
unsigned XSubdivisionLevel::Index() const
{
    unsigned iIndex = 0;
    for (SubdivisionLevel *pLevel = m_pPrevLevel.Value(); pLevel; pLevel = pLevel->PrevLevel())
        ++iIndex;
    return iIndex;
}

unsigned XSubdivisionLevel::TotalFaceCount() const
{
    // This is the recorded count, which can differ from FaceCount(), the live count used by Name
    // and Info.
    return m_iRecordedFaceCount;
}

void XSubdivisionLevel::CopyTo(SubdivisionLevel *pTarget) const
{
    // The mesh part is copied for whatever kind of level the target is; the counters below follow
    // only if it is another XSubdivisionLevel. The chain links and the temporary file prefix are
    // not copied here, so the target keeps its own place and files.
    XMesh::CopyTo(static_cast<Mesh *>(pTarget));
    XSubdivisionLevel *pLevel = dynamic_cast<XSubdivisionLevel *>(pTarget);
    if (!pLevel || pLevel == this)
        return;
    pLevel->m_iOpenEdgeCount = m_iOpenEdgeCount;
    pLevel->m_iRecordedFaceCount = m_iRecordedFaceCount;
    pLevel->m_iRecordedVertexCount = m_iRecordedVertexCount;
    pLevel->m_iGenericFaceCount = m_iGenericFaceCount;
    pLevel->m_iRecordedTCCount = m_iRecordedTCCount;
    pLevel->m_iStrokeCounter = m_iStrokeCounter;
    pLevel->m_iHiddenFaceCount = m_iHiddenFaceCount;
}

kalvex::Geometry *XSubdivisionLevel::Geometry() const
{
    // Threads that find it at the same time store the same parent.
    kalvex::Geometry *pGeometry = m_pGeometry.load(std::memory_order_relaxed);
    // Null is not remembered as an answer: a level without a geometry parent searches again on
    // each call. Once found, the geometry is returned without looking at Parent() again.
    if (!pGeometry)
    {
        pGeometry = FindGeometry();
        m_pGeometry.store(pGeometry, std::memory_order_relaxed);
    }
    return pGeometry;
}

kalvex::Geometry *XSubdivisionLevel::OwningGeometry() const
{
    return Geometry();
}

kalvex::Geometry *XSubdivisionLevel::FindGeometry() const
{
    return dynamic_cast<kalvex::XGeometry *>(Parent());
}

QString XSubdivisionLevel::Name(const ClassDesc *pClass) const
{
    const QString sName = XMesh::Name(pClass);
    // The level and face count are added when no class is given or the class is SubdivisionLevel
    // or derived from it. A level with index 2 and 6000 faces then reads "Name (level: 2, faces:
    // 6000)"; a request for a more basic class gets the plain mesh name.
    if (pClass && !pClass->IsDerivedFrom(SubdivisionLevel::StaticClass()))
        return sName;
    return tr("%1 (level: %2, faces: %3)").arg(sName).arg(Index()).arg(FaceCount());
}

QString XSubdivisionLevel::Info() const
{
    return tr("Faces: %1\tHidden: %2\tVertices:%3\tUVs: %4")
        .arg(FaceCount())
        .arg(m_iHiddenFaceCount)
        .arg(VertexCount())
        .arg(m_iRecordedTCCount);
}

void XSubdivisionLevel::CheckValidity(DiagnosticLevel eLevel) const
{
    XMesh::CheckValidity(eLevel);
    const Vector &v = m_vSymmetryAxis;
    // Only the three positive unit axes pass; a zero, negated or slanted axis throws.
    if (v == Vector(1.0f, 0.0f, 0.0f) || v == Vector(0.0f, 1.0f, 0.0f) || v == Vector(0.0f, 0.0f, 1.0f))
        return;
    throw (new Error(QString(), Error::ecGeneral, "XSubdivisionLevel::CheckValidity", "Subdiv", __LINE__))
        ->Format(QStringLiteral("Symmetry vector corrupt"));
}

void XSubdivisionLevel::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType == etValueChanged && &cAttribute == &m_eLevelMemory)
    {
        m_aCCPositions.Clear();
        for (MeshRenderer *pRenderer : m_aRenderers)
        {
            if (!pRenderer)
                continue;
            // A renderer that is a child of this level is detached before it is deleted, so the
            // child list keeps no dangling pointer.
            if (pRenderer->Parent() == this)
                RemoveChild(pRenderer);
            delete pRenderer;
        }
        m_aRenderers.Clear();
    }
    XMesh::OnNodeEvent(cAttribute, eType);
}

void XSubdivisionLevel::AddFaceComponent(FaceComponent eComponents)
{
    if ((eComponents & compTCI) && !(FaceComponents() & compTCI))
    {
        XMesh::AddFaceComponent(compTCI);
        // Runs only when the component is newly added, so repeating the request does not rebuild
        // existing UVs. The component is added first because RecreateUVs needs it in place.
        RecreateUVs(false);
    }
    XMesh::AddFaceComponent(eComponents);
}

uint64_t XSubdivisionLevel::MemoryEstimate() const
{
    return XMesh::MemoryEstimate() + uint64_t(m_aCCPositions.ItemCount()) * sizeof(Vector);
}

QString XSubdivisionLevel::TempFileBase()
{
    if (!m_sTempFilePrefix.isEmpty())
        return m_sTempFilePrefix;
    // The preferences name the temporary folder; without them the system's is used, never
    // the root or the working folder.
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    QString sFolder = pPreferences ? pPreferences->temppath.Value() : QString();
    if (sFolder.isEmpty())
        sFolder = QDir::tempPath();
    // The prefix is set before the files are created, so this level already holds it when they
    // appear.
    SetTempFilePrefix(LevelTempFiles::Prefix(sFolder, detail::SceneServices::Current().LevelID(this)));
    // The counts are taken from the mesh only if CreateFiles succeeds and at least one of them is
    // still zero. Counts that are all set stay as they are, even where they differ from the live
    // mesh.
    if (LevelTempFiles::CreateFiles(m_sTempFilePrefix) &&
        (m_iRecordedFaceCount == 0 || m_iRecordedVertexCount == 0 || m_iVertexBound == 0))
    {
        m_iRecordedVertexCount = VertexCount();
        m_iVertexBound = int32_t(VertexCount());
        m_iRecordedFaceCount = FaceCount();
        m_bAbsolute = true;
    }
    return m_sTempFilePrefix;
}

void XSubdivisionLevel::SetTempFilePrefix(const QString &sPrefix)
{
    if (sPrefix == m_sTempFilePrefix)
        return;
    // The new prefix is acquired before the old one is released, so if Acquire throws, the level
    // still holds its old prefix and m_sTempFilePrefix still matches it.
    LevelTempFiles::Acquire(sPrefix);
    LevelTempFiles::Release(m_sTempFilePrefix);
    m_sTempFilePrefix = sPrefix;
}

bool XSubdivisionLevel::ApplyLayerChangeFiles(const LayerVertexData *pRecords, uint32_t iRecordCount, float fWeight)
{
    // A level that never named its files has none to change (and must not touch files named
    // by an empty prefix in the working folder).
    if (m_sTempFilePrefix.isEmpty())
        return true;
    // Prefix "p_" and suffix "_2" give "p_v_2.tmp" and "p_vi_2.tmp". Both values go into one arg
    // call, so a "%2" inside the folder name is not taken for a placeholder.
    m_sVertexFileName = QStringLiteral("%1v%2.tmp").arg(m_sTempFilePrefix, detail::InstanceSuffix());
    m_sVertexIndexFileName = QStringLiteral("%1vi%2.tmp").arg(m_sTempFilePrefix, detail::InstanceSuffix());
    // The lowest level, the one without a previous level, uses its own record size. The size has
    // to match the file, or records after the first would be looked up at wrong offsets.
    const uint32_t iRecordSize = m_pPrevLevel.Value() ? detail::s_iVertexRecordSize : detail::s_iLowestVertexRecordSize;
    return detail::ApplyLayerChangeToFiles(m_sVertexFileName, m_sVertexIndexFileName, iRecordSize, pRecords, iRecordCount,
                                           fWeight, m_iAppliedStrokeMark);
}
