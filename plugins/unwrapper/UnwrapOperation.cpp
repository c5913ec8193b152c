// One flatten or unflatten of a geometry, and the operation's stored form.
#include "UnwrapOperation.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Material.h"
#include "Scene.h"
#include "StoreStream.h"
#include "SubdivisionLevel.h"
#include "UnwrapStatus.h"

namespace kalvex {

namespace {

/// The level in slot 0 of a new flat geometry, holding one vertex per texture coordinate of
/// the source and the source's texture-coordinate indices as its vertex indices.
void BuildFlatLevel(SubdivisionLevel &cFlat, const Mesh &cSource, const AxisAlignedBoundingBox &cBox, float s)
{
    // Each corner gets the same number as vertex index and as texture-coordinate index, so flat
    // vertex i stands for texture coordinate i. Unflatten relies on this when it turns position i
    // back into coordinate i.
    const bool bQuads = cSource.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    cFlat.SetType(cSource.Type());
    cFlat.AddFaceComponent(Topology::compTCI);
    cFlat.SetFaceCount(cSource.FaceCount());
    for (unsigned f = 0; f < cSource.FaceCount(); ++f)
        for (unsigned k = 0; k < iCorners; ++k)
        {
            const unsigned t = bQuads ? cSource.QuadTCI(f, k) : cSource.TriangleTCI(f, k);
            if (bQuads)
            {
                cFlat.SetQuadIndex(f, k, t);
                cFlat.SetQuadTCI(f, k, t);
            }
            else
            {
                cFlat.SetTriangleIndex(f, k, t);
                cFlat.SetTriangleTCI(f, k, t);
            }
        }
    const unsigned n = cSource.TCCount();
    cFlat.SetVertexCount(n);
    const float z = cBox.Center().z;
    for (unsigned i = 0; i < n; ++i)
    {
        // With low.x = -1 and s = 2, u = 0.25 lands at x = -1 + 2 * 0.25 = -0.5. All vertices
        // share one depth, the middle of the box.
        const TC &t = cSource.VertexTC(i);
        cFlat.SetVertexPosition(i, Vector(cBox.low.x + s * t.u, cBox.low.y + s * t.v, z));
    }
    cFlat.SetTCCount(n);
    for (unsigned i = 0; i < n; ++i)
        cFlat.VertexTC(i) = cSource.VertexTC(i);
}

} // namespace

UnwrapOperation::UnwrapOperation() = default;

UnwrapOperation::~UnwrapOperation() = default;

UnwrapStatus *UnwrapOperation::Status(const Scene *pScene)
{
    return pScene ? dynamic_cast<UnwrapStatus *>(pScene->ChildByClass(UnwrapStatus::StaticClass(), false)) : nullptr;
}

// The mode flips only after the work returns, so an execution that throws keeps its mode. Any mode
// but 0 and 1 changes nothing and gives false.
bool UnwrapOperation::ExecuteAndInvert()
{
    if (m_iMode == 0)
    {
        Flatten();
        m_iMode = 1;
        return true;
    }
    if (m_iMode == 1)
    {
        Unflatten();
        m_iMode = 0;
        return true;
    }
    return false;
}

void UnwrapOperation::Flatten()
{
    Scene *pScene = Kernel()->Scene();
    if (!pScene || !m_pGeometry)
        return;
    SubdivisionLevel *pSource = m_pGeometry->LowestLevel();
    if (!pSource)
        return;
    // The mean of width and height scales both axes alike, which keeps the layout's proportions: a
    // 3 by 1 box gives s = 2.
    const float s = (m_cBox.XSize() + m_cBox.YSize()) * 0.5f;

    auto *pGeometry = dynamic_cast<Geometry *>(Kernel()->CreateClassInstance(Geometry::StaticClass()));
    auto *pFlat = dynamic_cast<SubdivisionLevel *>(Kernel()->CreateClassInstance(SubdivisionLevel::StaticClass()));
    if (!pGeometry || !pFlat)
        throw new Error(QStringLiteral("No geometry could be created for the flattened mesh"), Error::ecGeneral,
                        "UnwrapOperation::Flatten", "plugins/Unwrapper/Unwrapper", __LINE__);
    pGeometry->SetMaterial(m_pGeometry->Material());
    pGeometry->SetName(m_pGeometry->Name(nullptr) + QStringLiteral(" (flattened)"));
    pGeometry->AddLevel(pFlat, false);
    // This must run before the saved coordinates go back into the source. When an unflatten is
    // undone, the source still holds the edited layout, and the flat mesh has to be built from
    // that; afterwards the source returns to what it held before the unflatten.
    BuildFlatLevel(*pFlat, *pSource, m_cBox, s);

    // Undoing an unflatten puts back the coordinates it overwrote.
    const unsigned iSaved = std::min(m_aSavedTCs.ItemCount(), pSource->TCCount());
    for (unsigned i = 0; i < iSaved; ++i)
        pSource->VertexTC(i) = m_aSavedTCs[i];
    // True only when the whole set was put back. The levels above then lose their coordinates,
    // which were recreated for the edited layout; a first flatten has an empty store and leaves
    // them alone.
    if (m_aSavedTCs.ItemCount() != 0 && m_aSavedTCs.ItemCount() == pSource->TCCount())
    {
        pSource->SetTCCount(pSource->TCCount());
        for (SubdivisionLevel *p = pSource->NextLevel(); p; p = p->NextLevel())
            p->SetTCCount(0);
    }

    pScene->AddGeometry(pGeometry, nullptr);
    pFlat->RecalculateNormals(false);
    pFlat->RecalculateAdjacency(true);

    UnwrapRecord cRecord;
    cRecord.m_pSource.SetValue(pSource, 0);
    cRecord.m_pFlat.SetValue(pFlat, 0);
    // Both states are read before the source is hidden and locked below, since Unflatten restores
    // them from the record.
    cRecord.m_bVisible = m_pGeometry->Visible();
    cRecord.m_bLocked = m_pGeometry->Locked();
    cRecord.m_fOffsetX = m_cBox.low.x;
    cRecord.m_fScaleX = s;
    cRecord.m_fOffsetY = m_cBox.low.y;
    cRecord.m_fScaleY = s;
    auto *pStatus = dynamic_cast<UnwrapStatus *>(pScene->ChildByClass(UnwrapStatus::StaticClass(), true));
    if (!pStatus)
        throw new Error(QStringLiteral("The unwrap status could not be created"), Error::ecGeneral,
                        "UnwrapOperation::Flatten", "plugins/Unwrapper/Unwrapper", __LINE__);
    // The index is kept so that the next execution, in mode 1, finds this geometry's record again.
    m_iRecord = int32_t(pStatus->AddRecord(cRecord));

    m_pGeometry->SetVisible(false);
    m_pGeometry->SetLocked(true);
    pSource->SetVisible(false);

    if (IsAutofocusOn() && !pStatus->m_bFocusSaved)
        FocusCamera(*pStatus);
    Kernel()->Redraw();
    Kernel()->RefreshUI();
}

void UnwrapOperation::Unflatten()
{
    Scene *pScene = Kernel()->Scene();
    UnwrapStatus *pStatus = Status(pScene);
    if (!pStatus || m_iRecord < 0 || unsigned(m_iRecord) >= pStatus->RecordCount())
        return;
    const UnwrapRecord cRecord = pStatus->Record(unsigned(m_iRecord));
    Mesh *pSource = cRecord.m_pSource.Value();
    Mesh *pFlat = cRecord.m_pFlat.Value();
    float z = 0.0f;

    // A record with no scale (only a damaged file has one) would write infinite coordinates.
    const bool bScaled = cRecord.m_fScaleX != 0.0f && cRecord.m_fScaleY != 0.0f;
    // An operation made by UnwrapScene has m_bFlattenCommand set, so undoing it drops the flat
    // mesh without writing its positions back; one made by UnflattenScene does write them. The
    // counts must agree because vertices and coordinates are matched by index alone. If any
    // condition fails, the flat geometry is still removed and the source keeps its coordinates.
    if (pSource && pFlat && !m_bFlattenCommand && bScaled && pSource->TCCount() == pFlat->TCCount() &&
        pFlat->VertexCount() >= pFlat->TCCount())
    {
        const unsigned n = pSource->TCCount();
        if (!m_aSavedTCs.SetItemCount(n, false))
            throw &Error::s_cBadAlloc;
        pSource->SetTCCount(n);
        for (unsigned i = 0; i < n; ++i)
        {
            // The old coordinate is saved before it is overwritten, for Flatten to put back on
            // undo. The new one inverts the layout: x = -0.5 with offset -1 and scale 2 gives u =
            // 0.5 / 2 = 0.25.
            m_aSavedTCs[i] = pSource->VertexTC(i);
            const Vector &p = pFlat->VertexPosition(i);
            pSource->VertexTC(i) = TC((p.x - cRecord.m_fOffsetX) / cRecord.m_fScaleX,
                                      (p.y - cRecord.m_fOffsetY) / cRecord.m_fScaleY);
            z = p.z;
        }
        if (auto *pLevel = dynamic_cast<SubdivisionLevel *>(pSource))
            for (SubdivisionLevel *p = pLevel->NextLevel(); p; p = p->NextLevel())
                p->RecreateUVs(true);
    }

    if (pFlat)
        if (Geometry *pFlatGeometry = pFlat->Geometry())
        {
            pScene->RemoveGeometry(pFlatGeometry);
            delete pFlatGeometry;
        }

    // The source may have been deleted while the scene was flattened; there is then no state to
    // restore.
    Geometry *pGeometry = pSource ? pSource->Geometry() : nullptr;
    if (pGeometry)
    {
        pGeometry->SetVisible(cRecord.m_bVisible);
        pGeometry->SetLocked(cRecord.m_bLocked);
        pSource->SetVisible(cRecord.m_bVisible);
        pScene->SetActiveGeometry(pGeometry);
    }
    // Remembered for the next execution, which flattens this geometry again. UnflattenScene sets
    // only the record index, and a null here makes that flatten do nothing.
    m_pGeometry = pGeometry;

    // UnflattenScene sets no box either, so it is rebuilt from the record for a later undo. Offset
    // -1 and scale 2 on both axes give a square from -1 to 1, from which Flatten computes s = 2
    // again.
    if (m_cBox.IsEmpty())
        m_cBox = AxisAlignedBoundingBox(Vector(cRecord.m_fOffsetX, cRecord.m_fOffsetY, z),
                                        Vector(cRecord.m_fOffsetX + cRecord.m_fScaleX,
                                               cRecord.m_fOffsetY + cRecord.m_fScaleY, z));

    // This has to come before the status node is deleted below, as the saved placement lives in
    // it.
    if (IsAutofocusOn() && pStatus->m_bFocusSaved)
        RestoreCamera(*pStatus);

    // UnflattenScene runs from the last record to the first, so index 0 is the final one. Records
    // are not erased one by one, which keeps the indices held by other operations valid.
    if (m_iRecord == 0)
    {
        pScene->RemoveChild(pStatus);
        delete pStatus;
    }
    m_iRecord = -1;
    Kernel()->Redraw();
    Kernel()->RefreshUI();
}

// One sequence serves both storing and loading, so the order and width of these fields are the
// format itself.
void UnwrapOperation::Serialize(Stream &cStream)
{
    cStream == m_iMode;
    cStream == m_pGeometry;
    for (float *p : {&m_cBox.low.x, &m_cBox.low.y, &m_cBox.low.z, &m_cBox.high.x, &m_cBox.high.y, &m_cBox.high.z})
        cStream == *p;
    cStream == m_aSavedTCs;
    cStream == m_bFlattenCommand;
    cStream == m_iRecord;
}

} // namespace kalvex
