// The selection brush's construction, tools and strokes: what a stroke selects, and the
// execution that turns each recorded step into its inverse.
#include "Maskdab.h"

#include "FacesPerMesh.h"

#include "BrushConfiguration.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Transformation.h"

#include <cmath>

namespace kalvex {

namespace {

/// Hides the attribute of the brush base when the brush has it.
void Hide(Node &cNode, const char *pID)
{
    if (Attribute *pAttribute = cNode.AttributeByID(QString::fromLatin1(pID)))
        pAttribute->SetVisible(false);
}

Matrix PlacementOf(const Mesh &cMesh)
{
    const Geometry *pGeometry = cMesh.Geometry();
    const Transformation *pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
    if (pPlacement)
        return pPlacement->LocalToWorldMatrix();
    Matrix cIdentity;
    cIdentity.SetIdentity();
    return cIdentity;
}

} // namespace

Maskdab::Maskdab() : m_pKeyboardEvent(this, QStringLiteral("KeyboardEvent"))
{
    m_cCentre = Vector(0.0f, 0.0f, 0.0f);
    m_cPatchMatrix.SetIdentity();
    LoadTemplate(QString(), false);
    for (const char *pID : {"stampcfg", "flood", "brushsizebias", "brushstrengthbias", "strokesmoothing", "falloff",
                            "pressure", "direction"})
        Hide(*this, pID);
    m_pKeyboardEvent.SetVisible(false);
    m_cSteadyStroke.SetVisible(true);
    m_bInverted.SetVisible(true);
    m_bInverted.SetValue(false, Attribute::tfSilent);
    // Taking the notifier before the link keeps the link on the kernel's attribute.
    m_pKeyboardEvent.SetValue(Kernel()->m_pKeyboardEvent.Value(), Attribute::tfSilent);
    m_pKeyboardEvent.Connect(Kernel()->m_pKeyboardEvent);
    SetStrokeSmoothing(false, 0.0f);
}

Maskdab::~Maskdab()
{
    ClearRecords();
}

void Maskdab::SetActiveConfiguration(BrushConfiguration *pConfiguration)
{
    BrushOperation::SetActiveConfiguration(pConfiguration);
    if (!pConfiguration)
        return;
    const unsigned iID = pConfiguration->ID();
    if (iID != stFaces && iID != stObjects)
        throw (new Error(QString(), Error::ecGeneral, "Maskdab::SetActiveConfiguration", __FILE__, __LINE__))
            ->Format(tr("Wrong selection type"));
    m_iSelectionType = int(iID);
}

void Maskdab::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    const enum MarqueeMode eMode = MarqueeMode();
    if ((eMode == Lasso || eMode == Box) && !m_bProcessing)
    {
        MarqueeBrush::BeginStroke(pMesh, eModifier, eTrigger);
        return;
    }
    ClearRecords();
    m_iPatchCount = 0;
    m_iStrokeModifier = int(eModifier);
    if (eModifier == 0)
        m_iSelectionState = 0;
    else if (eModifier == s_iInverseModifier)
        m_iSelectionState = 1;
    if (!pMesh)
        return;
    AppendRecord(pMesh);
    m_iUndoState = usInPlace;
    m_cChanged.Reset();
    m_pCurrentMesh = pMesh;
}

void Maskdab::AddPatch(const SurfacePoint *pPoint, const Vector &, float fSize, float, float,
                       AxisAlignedBoundingBox &cDirty)
{
    Mesh *pMesh = pPoint ? pPoint->Mesh() : nullptr;
    if (!pMesh)
        return;
    // A stroke that began off every mesh starts on the first mesh it reaches, with the
    // modifier it began with.
    if (!m_pCurrentMesh)
        BeginStroke(pMesh, Modifier(m_iStrokeModifier), ttDefault);
    RecordFor(pMesh);
    m_fRadius = std::fabs(fSize);
    m_cCentre = pPoint->WorldPosition();
    m_cPatchMatrix = PlacementOf(*pMesh);
    if (m_iSelectionType == stObjects)
    {
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            Operator(pMesh, f);
    }
    else
    {
        m_iPatchFace = pPoint->FaceIndex();
        pMesh->EnumerateFaces(pPoint->FaceIndex(), this, false);
        m_iPatchFace = ~0u;
    }
    if (!m_cChanged.IsEmpty())
    {
        cDirty.Extend(m_cChanged.low);
        cDirty.Extend(m_cChanged.high);
    }
    ++m_iPatchCount;
}

bool Maskdab::Tester(Mesh *pMesh, unsigned iFace)
{
    // A hidden face is neither changed nor walked across.
    if (iFace >= pMesh->FaceCount() || !pMesh->IsFaceVisible(iFace))
        return false;
    const bool bQuads = pMesh->Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    AxisAlignedBoundingBox cBox;
    Vector cSum(0.0f, 0.0f, 0.0f);
    for (unsigned k = 0; k < iCorners; ++k)
    {
        const Vector &cLocal = bQuads ? pMesh->QuadVertexPosition(iFace, k) : pMesh->TriangleVertexPosition(iFace, k);
        const Vector cWorld = m_cPatchMatrix.Transform(cLocal, 1.0f);
        cBox.Extend(cWorld);
        cSum += cWorld;
    }
    // A face larger than the brush has its centroid outside the radius even with the brush on
    // it: the face under the patch is taken all the same, its neighbours by their centroids.
    const Vector d = cSum / iCorners - m_cCentre;
    if (iFace != m_iPatchFace && d.LengthSquare() > m_fRadius * m_fRadius)
        return false;
    m_cChanged.Extend(cBox);
    return true;
}

void Maskdab::Operator(Mesh *pMesh, unsigned iFace)
{
    if (iFace >= pMesh->FaceCount() || !pMesh->IsFaceVisible(iFace))
        return;
    const bool bTarget = Target();
    if (pMesh->IsFaceSelected(iFace) == bTarget)
        return;
    if (pMesh->Type() == Topology::typeQuad)
    {
        SetFace(pMesh, iFace, bTarget);
        return;
    }
    // A polygon is a run of triangles of which all but the first are fake triangles: it is
    // changed whole.
    unsigned iFirst = iFace;
    while (iFirst > 0 && pMesh->IsFakeTriangle(iFirst))
        --iFirst;
    SetFace(pMesh, iFirst, bTarget);
    for (unsigned t = iFirst + 1; pMesh->IsFakeTriangle(t); ++t)
        SetFace(pMesh, t, bTarget);
}

void Maskdab::SetFace(Mesh *pMesh, unsigned iFace, bool bTarget)
{
    // A triangle of the polygon already in the target state keeps it and stays unrecorded, so
    // that undo does not flip it.
    if (pMesh->IsFaceSelected(iFace) == bTarget)
        return;
    pMesh->SetFaceSelected(iFace, bTarget, true, false);
    pMesh->SetFaceTemp(iFace, bTarget);
    if (pMesh != m_pPatchMesh)
    {
        m_pPatchMesh = pMesh;
        m_pPatchRecord = FindRecord(pMesh);
    }
    if (m_pPatchRecord)
        m_pPatchRecord->Add(iFace);
}

void Maskdab::EndStroke()
{
    Kernel()->m_eSelectionChanged.Trigger();
    const enum MarqueeMode eMode = MarqueeMode();
    if ((eMode == Lasso || eMode == Box) && !m_bProcessing)
    {
        MarqueeBrush::EndStroke();
        return;
    }
    if (m_iPatchCount == 0)
        DeselectVisibleMeshes();
    Kernel()->DoOperation(this, false);
    for (const FacesPerMesh *pRecord : m_aRecords)
        if (Mesh *pMesh = pRecord->m_pMesh)
            pMesh->ContentChanged();
    m_pCurrentMesh = nullptr;
}

void Maskdab::DeselectVisibleMeshes()
{
    // Recorded as a deselecting step whose changes are in place: executing it changes
    // nothing, undo selects the faces again.
    ClearRecords();
    m_iSelectionState = 1;
    m_iUndoState = usInPlace;
    const Scene *pScene = Kernel()->Scene();
    const unsigned iGeometries = pScene ? pScene->GeometryCount() : 0;
    for (unsigned g = 0; g < iGeometries; ++g)
    {
        const Geometry *pGeometry = pScene->Geometry(g);
        SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
        if (!pLevel || !pGeometry->Visible() || !pLevel->Visible())
            continue;
        FacesPerMesh &cRecord = AppendRecord(pLevel);
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            if (pLevel->IsFaceSelected(f))
                cRecord.Add(f);
        pLevel->SetFacesSelected(cRecord.m_aFaces, false);
        pLevel->ClearFaceTempStates();
    }
    Kernel()->Redraw();
}

bool Maskdab::ExecuteAndInvert()
{
    if (m_iUndoState == usInPlace)
    {
        m_iUndoState = usApplied;
        Kernel()->Redraw();
        return true;
    }
    const bool bTarget = m_iSelectionState == 1;
    bool bMissing = false;
    for (FacesPerMesh *pRecord : m_aRecords)
    {
        Mesh *pMesh = pRecord->FindMesh();
        if (!pMesh)
        {
            bMissing = bMissing || pRecord->m_aFaces.ItemCount() != 0;
            continue;
        }
        pMesh->SetFacesSelected(pRecord->m_aFaces, bTarget);
        const unsigned iFaceCount = pMesh->FaceCount();
        for (unsigned f : pRecord->m_aFaces)
            if (f < iFaceCount)
                pMesh->SetFaceTemp(f, bTarget);
        pMesh->ContentChanged();
    }
    if (bMissing)
        Kernel()->Log(QStringLiteral("Selection step: an object of this step no longer exists; its faces were left\n"));
    m_iSelectionState = bTarget ? 0 : 1;
    m_iUndoState = m_iUndoState == usApplied ? usReverted : usApplied;
    Kernel()->Redraw();
    return true;
}

} // namespace kalvex
