/*
 * Finds source points by casting a segment through each source and keeping the hit nearest a
 * preferred place on it. The search distance drives two clip values, the segment's ends along the
 * target normal. Prepare must run first, on the GUI thread: it fills arrays of pickers, level
 * offsets and placements that share the source index. LocateSurfacePoint then only reads them,
 * which lets many threads call it at once. Any change of the sources or targets therefore needs a
 * new Prepare.
 */
#include "RayCaster.h"
#include "MeshPlacement.h"

#include "AxisAlignedBoundingBox.h"
#include "Bakeworks.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mapper.h"
#include "Mesh.h"
#include "Picker.h"
#include "RayRangeWidget.h"
#include "Scene.h"
#include "Stream.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "TargetLocation.h"
#include "Transformation.h"

#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <cmath>

namespace kalvex {
namespace {

// The error is thrown as a pointer to a heap object, so a handler has to catch `Error *`. Callers
// pass their own line, so that the report points at the check that failed.
[[noreturn]] void ThrowPrepareError(const QString &sText, uint32_t iLine)
{
    Error *pError = new Error(QString(), Error::ecGeneral, "RayCaster::Prepare", "plugins/Bakeworks/RayCaster", iLine);
    pError->Format(sText);
    throw pError;
}

} // namespace

RayCaster::RayCaster()
{
    // Texts, items and initial values from the class template; the clips follow the range.
    LoadTemplate(QString(), false);
    m_fClipA.SetValue(m_fRayRange.Value(), Attribute::tfSilent);
    m_fClipB.SetValue(-m_fRayRange.Value(), Attribute::tfSilent);
}

RayCaster::~RayCaster() = default;

void RayCaster::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    if (&cAttribute == &m_fRayRange)
    {
        // −1.0 is a request, not a distance, and is replaced before the clips are set. Target
        // meshes whose box has a largest edge of 50 give a range of 5.0 and clips of 5.0 and −5.0.
        if (m_fRayRange.Value() == -1.0f)
        {
            AxisAlignedBoundingBox cBox;
            if (const Bakeworks *pExtraction = m_pOwner)
                for (int c = 0; c < pExtraction->TargetContainerCount(); ++c)
                    for (int i = 0; i < pExtraction->TargetMeshCountInContainer(c); ++i)
                        if (SubdivisionLevel *pMesh = pExtraction->TargetMesh(c, i))
                        {
                            const AxisAlignedBoundingBox cMeshBox = pMesh->BoundingBox();
                            if (!cMeshBox.IsEmpty())
                                cBox.Extend(cMeshBox);
                        }
            // The scene's active levels count only if the targets yielded no box at all; the two
            // are never mixed.
            if (cBox.IsEmpty())
                if (const Scene *pScene = Kernel()->Scene())
                    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
                        if (const Geometry *pGeometry = pScene->Geometry(g))
                            if (SubdivisionLevel *pLevel = pGeometry->ActiveLevel())
                            {
                                const AxisAlignedBoundingBox cLevelBox = pLevel->BoundingBox();
                                if (!cLevelBox.IsEmpty())
                                    cBox.Extend(cLevelBox);
                            }
            m_fRayRange.SetValue(cBox.IsEmpty() ? 10.0f : 0.1f * cBox.Size(), Attribute::tfSilent);
        }
        m_fClipA.SetValue(m_fRayRange.Value(), Attribute::tfSilent);
        m_fClipB.SetValue(-m_fRayRange.Value(), Attribute::tfSilent);
        return;
    }
    if (&cAttribute == &m_iRayCenter)
    {
        // The values are fractions of the segment: 0 is the outer end, 1 the inner end. Since the
        // clips lie symmetrically about the target, 0.5 prefers hits nearest the target point
        // itself. An item outside the table leaves the centre as it was.
        static constexpr float s_aCentres[3] = {0.0f, 1.0f, 0.5f};
        const int iItem = m_iRayCenter.Value();
        if (iItem >= 0 && iItem < 3)
            m_fCentre = s_aCentres[iItem];
    }
}

void RayCaster::Serialize(Stream &cStream)
{
    // The order of these lines is the stored format, so a new field needs a higher class version
    // and a check like the one below. For a stream of version 0, "picklowestlevel" keeps its
    // present value.
    cStream == m_fClipA;
    cStream == m_fClipB;
    cStream == m_fCentre;
    cStream == m_bPickBothSides;
    cStream == m_iRayCenter;
    cStream == m_fRayRange;
    if (cStream.ClassVersion(&s_cMyClass) >= 1)
        cStream == m_bPickLowestLevel;
    Locator::Serialize(cStream);
}

void RayCaster::Prepare()
{
    // Equal clips, as a range of 0 gives, would leave a segment without length or direction.
    if (m_fClipA.Value() == m_fClipB.Value())
        ThrowPrepareError(QStringLiteral("Search distance must be greater than zero when using raycasting to extract maps"),
                          __LINE__);
    const Bakeworks *pExtraction = m_pOwner;
    const unsigned iSources = pExtraction ? pExtraction->SourceCount() : 0;
    // Each array gets one entry per source, and assigning drops what an earlier run left. A
    // missing source keeps a null picker, which the search skips, so index i means the same source
    // throughout.
    m_aPickers.assign(iSources, nullptr);
    m_aLevelOffsets.assign(iSources, 0);
    m_aSourcePlacements.assign(iSources, nullptr);
    m_aTargetPlacements.clear();
    for (int c = 0; pExtraction && c < pExtraction->TargetContainerCount(); ++c)
        for (int i = 0; i < pExtraction->TargetMeshCountInContainer(c); ++i)
            if (const SubdivisionLevel *pTarget = pExtraction->TargetMesh(c, i))
                m_aTargetPlacements.push_back({pTarget, bakeworks::PlacementOf(pTarget)});
    for (unsigned i = 0; i < iSources; ++i)
    {
        SubdivisionLevel *pSource = pExtraction->Source(i);
        if (!pSource)
            continue;
        m_aSourcePlacements[i] = bakeworks::PlacementOf(pSource);
        SubdivisionLevel *pPicked = pSource;
        if (m_bPickLowestLevel.Value() && pSource->Geometry() && pSource->Geometry()->LowestLevel())
            pPicked = pSource->Geometry()->LowestLevel();
        pPicked->Geometry(); // found now, so that mapping hits up only reads it
        Picker *pPicker = PreparedPicker(pPicked);
        m_aPickers[i] = pPicker;
        // The number of levels a hit must climb: a source at level 4 picked at level 0 gives 4.
        // Both indices are made signed before the subtraction.
        m_aLevelOffsets[i] = int32_t(pSource->Index()) - int32_t(pPicked->Index());
        m_cLevelMapper.ListPolygons(pPicked);
    }
    // The threads that locate points then only read the placements.
    for (unsigned i = 0; i < iSources; ++i)
        bakeworks::PreparePlacement(pExtraction->Source(i));
    for (const auto &[pTarget, pPlacement] : m_aTargetPlacements)
        bakeworks::PreparePlacement(pTarget);
}

bool RayCaster::LocateSurfacePoint(SurfacePoint &cSource, const TargetLocation &cTarget)
{
    // An empty point means "no hit yet" in the loop below, and it is also what the caller is left
    // with when false is returned.
    cSource.Fill(nullptr, 0, 0.0f, 0.0f);
    const Bakeworks *pExtraction = m_pOwner;
    if (!pExtraction || !cTarget.Mesh())
        return false;
    const Vector P = cTarget.LocalPosition(), N = cTarget.LocalNormal();
    // The segment is laid out in the target's own space, so a placement that scales the target
    // scales the search distance too. With clips of 2 and −2, a point at z = 5 and a normal along
    // +z, it runs from z = 7 to z = 3.
    Vector cStart = P + N * m_fClipA.Value(), cEnd = P + N * m_fClipB.Value();
    const Transformation *pTargetPlacement = nullptr;
    // A known target may have a null placement, so the pointer alone cannot tell it from a target
    // that is not in the list; only the latter is looked up afresh.
    bool bKnown = false;
    for (const auto &[pMesh, pPlacement] : m_aTargetPlacements)
        if (pMesh == cTarget.Mesh())
        {
            pTargetPlacement = pPlacement;
            bKnown = true;
            break;
        }
    if (!bKnown)
        pTargetPlacement = bakeworks::PlacementOf(cTarget.Mesh());
    if (const Transformation *pPlacement = pTargetPlacement)
    {
        cStart = pPlacement->TransformToWorld(cStart, 1.0f);
        cEnd = pPlacement->TransformToWorld(cEnd, 1.0f);
    }
    float fTaken = 0.0f;
    for (unsigned i = 0; i < m_aPickers.size(); ++i)
    {
        Picker *pPicker = m_aPickers[i];
        if (!pPicker)
            continue;
        const Transformation *pPlacement = m_aSourcePlacements[i];
        // Each picker works in its own source's space, so the world segment is converted for each
        // source.
        const Vector cLocalStart = pPlacement ? pPlacement->TransformToLocal(cStart, 1.0f) : cStart;
        const Vector cLocalEnd = pPlacement ? pPlacement->TransformToLocal(cEnd, 1.0f) : cEnd;
        SurfacePoint cCandidate;
        if (!pPicker->Pick(cLocalStart, cLocalEnd, m_bPickBothSides.Value(), cCandidate, m_fCentre) || !cCandidate.Mesh())
            continue;
        const float fFraction = cCandidate.m_fSegmentFraction;
        // The first hit is taken as it comes; a later one must be strictly nearer the centre, so
        // the earlier source wins ties. With a centre of 0.5, a hit at 0.6 replaces one at 0.3
        // (0.1 against 0.2). Fractions are compared, not lengths, because lengths would differ
        // between sources of different scale.
        if (cSource.Mesh() && !(std::fabs(fFraction - m_fCentre) < std::fabs(fTaken - m_fCentre)))
            continue;
        fTaken = fFraction;
        if (m_bPickLowestLevel.Value() && m_aLevelOffsets[i] != 0)
        {
            // Mapping fills the point anew: the hit's place along the segment is kept.
            m_cLevelMapper.MapUp(cCandidate, m_aLevelOffsets[i], cSource);
            cSource.m_fSegmentFraction = fFraction;
        }
        else
            cSource = cCandidate;
    }
    return cSource.Mesh() != nullptr;
}

Picker *RayCaster::PreparedPicker(SubdivisionLevel *pLevel)
{
    // The first call only looks for a picker and the second creates one. The difference is kept in
    // pKept, since only a picker found here needs the refresh below.
    TreeNode *pKept = pLevel->ChildByClass(Picker::StaticClass(), 0u);
    auto *pPicker = dynamic_cast<Picker *>(pKept ? pKept : pLevel->ChildByClass(Picker::StaticClass(), true));
    if (!pPicker)
        ThrowPrepareError(QStringLiteral("Can not generate balanced trees due to low memory"), __LINE__);
    // The framework's own picker only raises: without a picking plug-in there is no picking.
    if (pPicker->RuntimeClass() == Picker::StaticClass())
    {
        // Left in place, the bare picker would be found again by the next call, even with a
        // picking plug-in loaded by then.
        pLevel->DeleteChildByClass(Picker::StaticClass());
        ThrowPrepareError(QStringLiteral("Ray casting needs a picker plug-in"), __LINE__);
    }
    // A picker kept from an earlier run (or step) may hold a tree of positions sculpted
    // since; a new one was set to its mesh when it was linked.
    if (pKept)
        pPicker->RefreshMesh(pLevel);
    return pPicker;
}

QWidget *RayCaster::UserInterface()
{
    // Passing 0 instead of tfSilent lets the change event through, so OnNodeEvent has replaced the
    // −1.0 by a guess before the editors are built.
    if (m_fClipA.Value() == 10.0f && m_fClipB.Value() == -10.0f)
        m_fRayRange.SetValue(-1.0f, 0);
    auto *pWidget = new QWidget();
    auto *pLayout = new QVBoxLayout(pWidget);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto Add = [&](QWidget *pEditor) {
        if (pEditor)
            pLayout->addWidget(pEditor);
    };
    Add(m_iRayCenter.CreateEditorWidget(pWidget, 50));
    Add(new RayRangeWidget(pWidget, 50, &m_fRayRange));
    Add(m_bPickBothSides.CreateEditorWidget(pWidget, 50));
    if (Kernel()->IsTestModeOn())
        Add(m_bPickLowestLevel.CreateEditorWidget(pWidget, 50));
    return pWidget;
}

} // namespace kalvex
