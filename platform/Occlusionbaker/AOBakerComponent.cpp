#include "Occlusionbaker/AOBakerComponent.h"
#include "Occlusionbaker/AOBakerUI.h"
#include "Occlusionbaker/HemisphereRays.h"
#include "Occlusionbaker/OcclusionScene.h"

#include "Bakeworks/Bakeworks.h"
#include "Bakeworks/Locator.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/TargetLocation.h"
#include "Bakeworks/Utilizer.h"

#include "AxisAlignedBoundingBox.h"
#include "Error.h"
#include "Geometry.h"
#include "Mesh.h"
#include "Picker.h"
#include "Plugin.h"
#include "Stream.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Transformation.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <system_error>

#include <omp.h>

namespace kalvex {

ClassDesc AOBakerComponent::s_cMyClass(Component::StaticClass(), Component::StaticClass(),
                                       QStringLiteral("AOBakerComponent"),
                                       QStringLiteral("Ambient Occlusion Map Generator"),
                                       &AOBakerComponent::CreateInstances, 0, 0);

namespace {

/// How far above a located point, as a share of the sources' size, a face seen from behind
/// moves the rays' start onto it.
constexpr float s_fSnapShare = 0.01f;

const Plugin s_cOcclusionbakerPlugin(QStringLiteral("Occlusionbaker"), QStringLiteral("Ambient Occlusion Map Generator"),
                                     QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                                     QStringLiteral(__DATE__ " " __TIME__), nullptr);

const Transformation *PlacementOf(const SubdivisionLevel *pLevel)
{
    const Geometry *pGeometry = pLevel ? pLevel->Geometry() : nullptr;
    return pGeometry ? pGeometry->Transformation() : nullptr;
}

[[noreturn]] void ThrowPrepareError(const QString &sText, uint32_t iLine)
{
    Error *pError = new Error(QString(), Error::ecGeneral, "AOBakerComponent::Prepare",
                              "platform/Occlusionbaker/AOBakerComponent", iLine);
    pError->Format(sText);
    throw pError;
}

} // namespace

AOBakerComponent::AOBakerComponent()
{
    SetName(QStringLiteral("Ambient Occlusion Map"));
    SetHelpID(QStringLiteral("ExtractAOMapHelp"));
    m_iQuality.SetValue(1, Attribute::tfSilent);
    m_iMapResolution.SetValue(1024, Attribute::tfSilent);
    m_iDepthResolution.SetValue(1024, Attribute::tfSilent);
    m_fDarkness.SetValue(1.0f, Attribute::tfSilent);
    m_fContrast.SetValue(1.0f, Attribute::tfSilent);
    m_fTolerance.SetValue(0.001f, Attribute::tfSilent);
    m_iQuality.SetName(QStringLiteral("Quality"));
    m_iQuality.SetToolTip(QStringLiteral("Rays per texel: 16 at 0, 64 at 1, 256 at 2, 1024 at 3"));
    const QString sKept = QStringLiteral("Kept for older ambient occlusion operations; it does not change the map");
    m_iMapResolution.SetName(QStringLiteral("Map Resolution"));
    m_iMapResolution.SetToolTip(sKept);
    m_iDepthResolution.SetName(QStringLiteral("Depth Resolution"));
    m_iDepthResolution.SetToolTip(sKept);
    m_bUseAsDiffuse.SetName(QStringLiteral("Use As Diffuse"));
    m_bUseAsDiffuse.SetToolTip(sKept);
    m_fDarkness.SetName(QStringLiteral("Darkness"));
    m_fDarkness.SetToolTip(QStringLiteral("How dark a fully hidden point becomes"));
    m_fContrast.SetName(QStringLiteral("Contrast"));
    m_fContrast.SetToolTip(QStringLiteral("The power the value is raised to"));
    m_fTolerance.SetName(QStringLiteral("Tolerance"));
    m_fTolerance.SetToolTip(QStringLiteral("How far rays start off the surface, as a fraction of the size of the source meshes"));
    m_sFileName.SetName(QStringLiteral("File Name"));
    m_bSkipBackLights.SetName(QStringLiteral("Skip Back Lights"));
    m_bSkipBackLights.SetToolTip(QStringLiteral("Rays that meet the back of a face are not occluded by it"));
    m_bCustomDepth.SetName(QStringLiteral("Custom Depth"));
    m_bCustomDepth.SetToolTip(QStringLiteral("Rays reach as far as the search distance instead of the size of the source meshes"));
}

AOBakerComponent::~AOBakerComponent()
{
    DropEarlyScene();
}

void AOBakerComponent::Serialize(Stream &cStream)
{
    Component::Serialize(cStream);
    cStream == m_iQuality;
    cStream == m_iMapResolution;
    cStream == m_iDepthResolution;
    cStream == m_bUseAsDiffuse;
    cStream == m_fDarkness;
    cStream == m_fContrast;
    cStream == m_fTolerance;
    cStream == m_sFileName;
    cStream == m_bSkipBackLights;
    cStream == m_bCustomDepth;
}

struct Component::DataInfo AOBakerComponent::DataInfo() const
{
    struct DataInfo cInfo;
    cInfo.m_iRangeKind = 0;
    cInfo.m_iChannelCount = 1;
    cInfo.m_iDataKind = 1;
    cInfo.m_sDisplayName = QStringLiteral("Ambient Occlusion Map");
    cInfo.m_sTypeWord = QStringLiteral("ambient occlusion");
    return cInfo;
}

int AOBakerComponent::Prepare()
{
    Cleanup();
    if (m_pUtilizer && !m_sFileName.Value().isEmpty())
        m_pUtilizer->m_sFileMask.SetValue(m_sFileName.Value(), Attribute::tfSilent);

    const Bakeworks *pExtraction = m_pExtraction;
    Locator *pLocator = nullptr;
    if (m_pExtraction)
        try
        {
            pLocator = m_pExtraction->GetLocator();
        }
        catch (Error *pError)
        {
            // An extraction that keeps no locator of its own: rays go through our own pickers.
            pError->Discard();
        }
    const unsigned iSources = pExtraction ? pExtraction->SourceCount() : 0;

    AxisAlignedBoundingBox cBox;
    for (unsigned i = 0; i < iSources; ++i)
        if (SubdivisionLevel *pSource = pExtraction->Source(i))
        {
            const AxisAlignedBoundingBox cLocal = pSource->BoundingBox();
            if (cLocal.IsEmpty())
                continue;
            const Transformation *pPlacement = PlacementOf(pSource);
            for (int k = 0; k < 8; ++k)
            {
                const Vector c((k & 1) ? cLocal.high.x : cLocal.low.x, (k & 2) ? cLocal.high.y : cLocal.low.y,
                               (k & 4) ? cLocal.high.z : cLocal.low.z);
                cBox.Extend(pPlacement ? pPlacement->TransformToWorld(c, 1.0f) : c);
            }
        }
    const float fBoxSize = cBox.IsEmpty() ? 0.0f : cBox.Size();
    float fLength = fBoxSize;
    if (m_bCustomDepth.Value())
    {
        const auto *pRange = dynamic_cast<const AttributeInstance<float> *>(
            pLocator ? pLocator->AttributeByID(QStringLiteral("rayrange")) : nullptr);
        fLength = pRange ? pRange->Value() : 0.0f;
    }
    const int iQuality = m_iQuality.Value();
    const unsigned iRays = iQuality < 0 ? 0u : 16u << (2 * std::min(iQuality, 3));
    if (iRays == 0 || !(fLength > 0.0f) || !std::isfinite(fLength))
        ThrowPrepareError(QStringLiteral("Ambient occlusion needs at least one ray and a positive distance"), __LINE__);
    m_fRayLength = fLength;
    m_fOffset = m_fTolerance.Value() * fBoxSize;
    m_fSnap = s_fSnapShare * fBoxSize;

    // The run readies the sources after this (a level may take its pending changes): the
    // rays' scene is taken from them once they are ready, before the first values. The copy
    // made now is built meanwhile, beside the pickers' trees; the first batch checks it.
    StartSceneEarly();
    FindPickers(true);
    m_aDirections = hemisphere::CosineRays(iRays);
    m_pSceneOnce = std::make_unique<std::once_flag>();
    return 0;
}

void AOBakerComponent::FindPickers(bool bPrepare)
{
    const Bakeworks *pExtraction = m_pExtraction;
    const unsigned iSources = pExtraction ? pExtraction->SourceCount() : 0;
    // During Prepare the ray caster still holds the pickers of an earlier run, which that
    // run's end deleted: only once the run has prepared its locator are they its own.
    const RayCaster *pCaster = nullptr;
    if (m_pExtraction && !bPrepare)
        try
        {
            pCaster = dynamic_cast<const RayCaster *>(m_pExtraction->GetLocator());
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
    const bool bCasterPickers = pCaster && pCaster->Pickers().size() == iSources;
    m_aSources.assign(iSources, Source());
    for (unsigned i = 0; i < iSources; ++i)
    {
        SubdivisionLevel *pSource = pExtraction->Source(i);
        if (!pSource)
            continue;
        Picker *pPicker = bCasterPickers ? pCaster->Pickers()[i] : nullptr;
        if (!pPicker && !bPrepare)
            pPicker = dynamic_cast<Picker *>(pSource->ChildByClass(Picker::StaticClass(), 0u));
        m_aSources[i].m_pPicker = pPicker ? pPicker : RayCaster::PreparedPicker(pSource);
        m_aSources[i].m_pLevel = pSource;
        m_aSources[i].m_pPlacement = PlacementOf(pSource);
    }
}

void AOBakerComponent::OnPhaseEvent(PhaseEventType ePhase)
{
    // The run prepares its locator and readies the sources after the components: a picker
    // found in Prepare may be gone by then (the sources' face identifiers, say, are dropped).
    // Before each batch's values the pickers are looked up again, on the GUI thread. The rays'
    // scene is built before the first batch is located, once the run has readied the sources.
    if (ePhase == PhaseLocateStart)
        BuildSceneOnce();
    if (ePhase == PhaseProcessStart && !m_aDirections.empty())
        FindPickers(false);
}

void AOBakerComponent::BuildSceneOnce()
{
    if (!m_pSceneOnce)
        return;
    std::call_once(*m_pSceneOnce, [this] {
        const std::vector<OcclusionScene::Source> aMeshes = SceneSources();
        const bool bBothSides = !m_bSkipBackLights.Value();
        // Compared while its build may still run: both only read the copy.
        if (m_pEarlyScene && m_cEarlyBuild.valid() && m_pEarlyScene->Holds(aMeshes, bBothSides))
        {
            std::future<void> cBuild = std::move(m_cEarlyBuild);
            std::unique_ptr<OcclusionScene> pEarly = std::move(m_pEarlyScene);
            cBuild.get();
            m_pScene = std::move(pEarly);
            return;
        }
        // A copy out of date is dropped, with whatever its build raised.
        DropEarlyScene();
        m_pScene = std::make_unique<OcclusionScene>(aMeshes, bBothSides, unsigned(omp_get_max_threads()));
    });
}

std::vector<OcclusionScene::Source> AOBakerComponent::SceneSources() const
{
    std::vector<OcclusionScene::Source> aMeshes;
    for (const Source &s : m_aSources)
        if (s.m_pLevel)
            aMeshes.push_back({s.m_pLevel, s.m_pPlacement});
    return aMeshes;
}

std::vector<OcclusionScene::Source> AOBakerComponent::ExtractionSources() const
{
    // As FindPickers will find them.
    std::vector<OcclusionScene::Source> aMeshes;
    const unsigned iSources = m_pExtraction ? m_pExtraction->SourceCount() : 0;
    for (unsigned i = 0; i < iSources; ++i)
        if (const SubdivisionLevel *pSource = m_pExtraction->Source(i))
            aMeshes.push_back({pSource, PlacementOf(pSource)});
    return aMeshes;
}

void AOBakerComponent::StartSceneEarly()
{
    // On one thread the run has no thread to spare: the scene is built at the first batch.
    const int iThreads = omp_get_max_threads();
    if (iThreads < 2 || omp_in_parallel())
        return;
    // Whatever keeps the copy or its thread from starting leaves the build to the first
    // batch, which reports it then.
    try
    {
        m_pEarlyScene = std::make_unique<OcclusionScene>(ExtractionSources(), !m_bSkipBackLights.Value(),
                                                         unsigned(iThreads), OcclusionScene::Build::Later);
        OcclusionScene *pScene = m_pEarlyScene.get();
        m_cEarlyBuild = std::async(std::launch::async, [pScene] { pScene->Commit(); });
    }
    catch (Error *pError)
    {
        pError->Discard();
        m_pEarlyScene.reset();
    }
    catch (const std::system_error &)
    {
        m_pEarlyScene.reset();
    }
}

void AOBakerComponent::DropEarlyScene() noexcept
{
    if (m_cEarlyBuild.valid())
        try
        {
            m_cEarlyBuild.get();
        }
        catch (Error *pError)
        {
            pError->Discard();
        }
    m_pEarlyScene.reset();
}

void AOBakerComponent::Cleanup()
{
    DropEarlyScene();
    m_aDirections.clear();
    m_aSources.clear();
    m_pScene.reset();
    m_pSceneOnce.reset();
}

Vector AOBakerComponent::OnPickedFaces(const SurfacePoint &cSource, const Vector &N) const
{
    // A located point lies on the source's surface as its locator sees it: on a bent quad's
    // bilinear patch, say, which runs below the two triangles the pickers test along one of
    // its diagonals. Started there, every ray leaves through the back of a triangle and the
    // texel comes out black. The point's own face, or another face seen from behind, just
    // above the point along the normal is the surface the rays must leave from; another face
    // seen from the front there belongs to something else over the surface and is left to
    // occlude.
    const Vector cPoint = cSource.WorldPosition();
    if (!(m_fSnap > 0.0f))
        return cPoint;
    // The own face first, tested directly: straight up through its diagonal the pickers can
    // pass between its two triangles. A strongly bent quad's patch runs further below its
    // triangles than the snap reaches: up to a quarter of c0 + c2 − c1 − c3, at its middle.
    {
        const Mesh *pMesh = cSource.Mesh();
        const Geometry *pGeometry = pMesh->Geometry();
        const Transformation *pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
        float fReach = m_fSnap;
        if (pMesh->Type() == Topology::typeQuad && cSource.FaceIndex() < pMesh->FaceCount())
        {
            const unsigned f = cSource.FaceIndex();
            const Vector cBend = (pMesh->QuadVertexPosition(f, 0) + pMesh->QuadVertexPosition(f, 2) -
                                  pMesh->QuadVertexPosition(f, 1) - pMesh->QuadVertexPosition(f, 3)) *
                                 0.25f;
            const Vector cWorldBend = pPlacement ? pPlacement->TransformToWorld(cBend, 0.0f) : cBend;
            fReach = std::max(fReach, 1.05f * cWorldBend.Length());
        }
        const Vector cAbove = cPoint + N * fReach;
        const Vector cFrom = pPlacement ? pPlacement->TransformToLocal(cPoint, 1.0f) : cPoint;
        const Vector cTo = pPlacement ? pPlacement->TransformToLocal(cAbove, 1.0f) : cAbove;
        SurfacePoint cCrossing;
        if (cCrossing.Fill(cSource.Mesh(), cSource.FaceIndex(), cFrom, cTo, true, true))
        {
            const Vector cLocal = cCrossing.LocalPosition();
            return pPlacement ? pPlacement->TransformToWorld(cLocal, 1.0f) : cLocal;
        }
    }
    const Vector cAbove = cPoint + N * m_fSnap;
    float fBest = m_fSnap;
    Vector cBest = cPoint;
    for (const Source &s : m_aSources)
    {
        if (!s.m_pPicker)
            continue;
        const Vector cFrom = s.m_pPlacement ? s.m_pPlacement->TransformToLocal(cPoint, 1.0f) : cPoint;
        const Vector cTo = s.m_pPlacement ? s.m_pPlacement->TransformToLocal(cAbove, 1.0f) : cAbove;
        SurfacePoint cHit, cCrossing;
        // The picker's point lies on the face's patch again; the crossing of its triangles is
        // where the segment leaves the surface.
        if (!s.m_pPicker->Pick(cFrom, cTo, true, cHit, 0.0f) ||
            !cCrossing.Fill(cHit.Mesh(), cHit.FaceIndex(), cFrom, cTo, true, true) || !cCrossing.m_bBackFace)
            continue;
        const Vector cLocal = cCrossing.LocalPosition();
        const Vector cWorld = s.m_pPlacement ? s.m_pPlacement->TransformToWorld(cLocal, 1.0f) : cLocal;
        const float fDistance = (cWorld - cPoint).Length();
        if (fDistance < fBest)
            fBest = fDistance, cBest = cWorld;
    }
    return cBest;
}

Data AOBakerComponent::ProcessSurfacePoint(const TargetLocation &cTarget, const SurfacePoint &cSource)
{
    if (!cSource.Mesh() || m_aDirections.empty())
        return DefaultData();
    // Called without the run's phases (a single texel, say), the first value builds the scene.
    BuildSceneOnce();
    if (!m_pScene)
        return DefaultData();
    Vector N = cSource.WorldNormal();
    const float fNormalLength = N.Length();
    if (!(fNormalLength > 0.0f))
        return DefaultData();
    N = N * (1.0f / fNormalLength);
    const Vector cStart = OnPickedFaces(cSource, N) + N * m_fOffset;

    Vector U, V;
    hemisphere::TurnedFrame(N, cTarget.m_aLayoutWords[0], U, V);

    // One by one: the rays of a texel spread over the hemisphere, and tracing them in packets
    // was no faster.
    unsigned iHidden = 0;
    for (const Vector &d : m_aDirections)
        iHidden += m_pScene->Occluded(cStart, cStart + (U * d.x + V * d.y + N * d.z) * m_fRayLength) ? 1 : 0;
    const float fHidden = float(iHidden) / float(m_aDirections.size());
    const float fOpen = std::clamp(1.0f - m_fDarkness.Value() * fHidden, 0.0f, 1.0f);
    const float v = std::pow(fOpen, m_fContrast.Value());
    return {v, v, v, 1.0f};
}

int AOBakerComponent::ProgressWeight() const
{
    return int(std::max<size_t>(m_aDirections.size(), 1) * 4);
}

Data AOBakerComponent::DefaultData() const
{
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

::ComponentUI *AOBakerComponent::UserInterface()
{
    return new AOBakerUI(this);
}

} // namespace kalvex
