// The creator node: its attributes, the event that starts a run, and the two runs.
#include "Offsetforge.h"

#include "Geometry.h"
#include "Kernel.h"
#include "MeshRenderer.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "ViewPort.h"

#include <QtCore/QCoreApplication>

#include <memory>

namespace kalvex {

namespace {

/// Frees a copy made by ExtractFaces (or its subdivision) with the geometry that holds it.
struct CopyDeleter
{
    void operator()(SubdivisionLevel *pLevel) const
    {
        if (!pLevel)
            return;
        if (Geometry *pGeometry = pLevel->Geometry())
            delete pGeometry;
        else
            delete pLevel;
    }
};
using CopyHolder = std::unique_ptr<SubdivisionLevel, CopyDeleter>;

} // namespace

Offsetforge::Offsetforge()
{
    m_bConstantTangent.SetName(QCoreApplication::translate("Offsetforge", "Constant Tangent:"));
    m_bConstantTangent.SetCategory(QCoreApplication::translate("Offsetforge", "Advanced"), false);
    m_bConstantTangent.SetValue(true, Attribute::tfSilent);
    LoadTemplate(QString(), false);
}

Offsetforge::~Offsetforge() = default;

void Offsetforge::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute == &m_eExecute && eType == etValueChanged)
    {
        if (m_bPlateOnly.Value())
        {
            RunPlateOnly();
            return;
        }
        RunFull();
    }
    Node::OnNodeEvent(cAttribute, eType);
}

void Offsetforge::RunPlateOnly()
{
    Scene *pScene = Kernel()->Scene();
    if (!pScene || pScene->GeometryCount() != 1)
        return;
    SubdivisionLevel *pMesh = pScene->Geometry(0) ? pScene->Geometry(0)->ActiveLevel() : nullptr;
    if (!pMesh || pMesh->Type() != Topology::typeQuad)
        return;
    StrongSmooth(*pMesh);
    for (unsigned i = 0;; ++i)
    {
        auto *pRenderer = dynamic_cast<MeshRenderer *>(pMesh->ChildByClass(MeshRenderer::StaticClass(), i));
        if (!pRenderer)
            break;
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            for (unsigned c = 0; c < 4; ++c)
                pRenderer->OnVertexPositionChange(pMesh->QuadIndex(f, c), f);
    }
    pMesh->ContentChanged();
    pMesh->RecalculateNormals(false);
    if (ViewPort *pView = Kernel()->ViewPort())
        pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
}

void Offsetforge::RunFull()
{
    GatherSelection();
    CopyHolder pTarget(ExtractFaces(*m_pLowestLevel, m_aBaseFaces));
    CopyHolder pSource(ExtractFaces(*m_pHighestLevel, m_aTopFaces));
    // The copies go with their holders when the run ends, also by an error; the level
    // pointers must not outlive them.
    struct Forget
    {
        Offsetforge &m_cNode;
        ~Forget() { m_cNode.m_pTarget = m_cNode.m_pSource = nullptr; }
    } cForget{*this};
    m_pTarget = pTarget.get();
    m_pSource = pSource.get();
    StrongSmooth(*m_pTarget);
    // The finer levels join the copies' own geometries.
    m_pTarget = m_pTarget->Subdivide(true, true, false);
    m_pSource = m_pSource->Subdivide(true, true, false);
    ProjectPlanarUVs(*m_pTarget);
    RunExtraction();
}

} // namespace kalvex
