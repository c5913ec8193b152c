#include "AttributeTransfer.h"

#include "BoneSampler.h"
#include "Layer3DSampler.h"
#include "LevelSampler.h"
#include "RayCaster.h"

#include "Error.h"
#include "Kernel.h"
#include "LayerMeshData.h"
#include "MeshRenderer.h"
#include "Picker.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Timer.h"
#include "VertexDataProvider.h"

#include <QtCore/QCoreApplication>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace kalvex {

namespace {

/// Deletes the samplers of a run on every way out of it.
struct SamplerList
{
    QVector<AttributeSampler *> m_aSamplers;
    ~SamplerList() { qDeleteAll(m_aSamplers); }
};

} // namespace

void AttributeTransfer::Run()
{
    Kernel()->RecordCommand(QStringLiteral("attributetransfer \"%1\"").arg(Name()));
    m_bTransferRan = false;
    if (!Preprocess())
        return;
    m_bTransferRan = true;
    try
    {
        if (!LevelsIdentical())
            Transfer();
    }
    catch (Error *)
    {
        // The temporary source copy must not stay in the user's scene; the error passes on.
        // Only this node's own clean-up runs: what a derived node does after a transfer (the
        // importer's renaming and remembered settings) must not follow a failed one.
        AttributeTransfer::Finish();
        throw;
    }
    Finish();
}

void AttributeTransfer::CreateSamplers(QVector<AttributeSampler *> &aSamplers)
{
    aSamplers.append(new LevelSampler(*this, m_bTransferBaseAsSculptLayer.Value()));
    Geometry &cSource = *m_pSource.Value();
    if (m_bTransferSculptLayers.Value())
        for (unsigned i = 0; i < cSource.LayerCount(); ++i)
            for (SubdivisionLevel *pLevel = cSource.LowestLevel(); pLevel; pLevel = pLevel->NextLevel())
                if (LayerMeshData *pData = cSource.LayerData(i, pLevel))
                {
                    aSamplers.append(new Layer3DSampler(*this, pLevel, pData));
                    if (pData->Visible())
                        m_bSmoothSourceModel.SetValue(false, 0);
                    break;
                }
    if (!m_bTransferJointWeights.Value())
        return;
    for (SubdivisionLevel *pLevel = cSource.LowestLevel(); pLevel; pLevel = pLevel->NextLevel())
        for (unsigned k = 0; TreeNode *pChild = pLevel->ChildByClass(VertexDataProvider::StaticClass(), k); ++k)
            if (pChild->RuntimeClass()->Name() == QLatin1String("MeshBoneData"))
            {
                aSamplers.append(new BoneSampler(*this));
                return;
            }
}

void AttributeTransfer::Transfer()
{
    SubdivisionLevel *S = m_pSource->HighestLevel();
    SubdivisionLevel *W = m_pWorkingSourceLevel;
    SubdivisionLevel *T = m_pTarget->HighestLevel();
    // Built now: the samplers read it from every thread.
    SubdivisionLevel::QuadIndexTable(std::max(S->Index(), W->Index()) - W->Index());

    SamplerList cSamplers;
    CreateSamplers(cSamplers.m_aSamplers);
    for (AttributeSampler *pSampler : cSamplers.m_aSamplers)
        pSampler->Preprocess();

    const int iProcessors = omp_get_num_procs();
    Kernel()->ProgressStart(QCoreApplication::translate("AttributeTransfer", "Transferring details..."),
                            T->VertexCount() / unsigned(iProcessors > 0 ? iProcessors : 1));
    {
        static int s_iTimerSlot = -1;
        Timer cTimer("Transfer details", s_iTimerSlot);
        if (int32_t(T->VertexCount()) < 0)
        {
            Kernel()->ProgressEnd();
            throw new Error(QStringLiteral("Overflow detected. Transfer aborted."), Error::ecGeneral,
                            "AttributeTransfer::Transfer", "plugins/Bakeworks/AttributeTransfer", __LINE__);
        }
        const int n = int(T->VertexCount());
        const uint32_t iCollection = T->CollectionID();
        const bool bMarkMissed = m_bSelectMissedRegions.Value();
        // The first error of any thread is kept and raised after the loop; the rest is skipped.
        std::atomic<Error *> pFailure{nullptr};
#pragma omp parallel for schedule(static)
        for (int i = 0; i < n; ++i)
        {
            if (pFailure.load(std::memory_order_relaxed))
                continue;
            try
            {
                const unsigned v = unsigned(i);
                SurfacePoint cPoint;
                Vertex &cVertex = T->VertexData(v);
                if (LocateSource(T, T->VertexPosition(v), T->VertexNormal(v), W, cPoint))
                {
                    cVertex.SetSelected(false);
                    T->SetVertexStrokeID(v, iCollection);
                    for (AttributeSampler *pSampler : cSamplers.m_aSamplers)
                        pSampler->Sample(cPoint, v);
                    if (omp_get_thread_num() == 0)
                        Kernel()->ProgressAdd();
                }
                else if (bMarkMissed)
                    cVertex.SetSelected(true);
            }
            catch (Error *pError)
            {
                Error *pNone = nullptr;
                if (!pFailure.compare_exchange_strong(pNone, pError))
                    pError->Discard();
            }
        }
        if (Error *pError = pFailure.load())
        {
            Kernel()->ProgressEnd();
            throw pError;
        }
    }
    Timer::LogAll();
    Kernel()->ProgressEnd();

    for (AttributeSampler *pSampler : cSamplers.m_aSamplers)
        pSampler->Finish();

    if (m_bSelectMissedRegions.Value())
    {
        const bool bQuads = T->Type() == Topology::typeQuad;
        Store<unsigned int> aMissedFaces("unknown");
        for (unsigned f = 0; f < T->FaceCount(); ++f)
        {
            bool bMissed = false;
            for (unsigned k = 0; k < (bQuads ? 4u : 3u) && !bMissed; ++k)
                bMissed = T->VertexData(bQuads ? T->QuadIndex(f, k) : T->TriangleIndex(f, k)).IsSelected();
            T->SetFaceSelected(f, bMissed, false, false);
            if (bMissed)
                aMissedFaces.Add(f);
        }
        T->SetFacesSelected(aMissedFaces, true);
    }

    T->IncreaseCollectionID();
    T->ContentChanged();
    T->RecalculateNormals(false);
    for (unsigned i = 0; auto *pRenderer = dynamic_cast<MeshRenderer *>(T->ChildByClass(MeshRenderer::StaticClass(), i)); ++i)
        pRenderer->OnVertexPositionChange(0xFFFFFFFFu, 0xFFFFFFFFu);

    DropWorkingPicker(W);
    delete m_pRayCaster;
    m_pRayCaster = nullptr;

    if (Scene *pScene = Kernel()->Scene())
        pScene->SetActiveGeometry(m_pTarget.Value());
    Kernel()->Redraw();
    Kernel()->SetStatus(Kernel::stNormal, QCoreApplication::translate("AttributeTransfer", "Done"));
}

} // namespace kalvex
