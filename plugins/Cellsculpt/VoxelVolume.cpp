// The voxel volume: its stores, its geometry in the scene, the sphere and box
// fields, and union and subtraction of two volumes through their geometries'
// placements.
#include "VoxelVolume.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Mesh.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

/// Says once in the log and on the heads-up display that a volume could not be
/// made.
void ReportNoMemory()
{
    const QString sText = QCoreApplication::translate("Cellsculpt", "Not enough memory for the voxel volume.");
    Kernel()->Log(sText + QLatin1Char('\n'));
    Kernel()->HUDMessageShow(sText, Kernel::hmMessage);
}

/// A new volume with its geometry, placed at p; null (reported) when it cannot
/// be allocated.
std::unique_ptr<VoxelVolume> CreatePlacedVolume(const Vector &p)
{
    auto pVolume = std::make_unique<VoxelVolume>();
    if (!pVolume->IsAllocated())
    {
        ReportNoMemory();
        return nullptr;
    }
    pVolume->CreateGeometry();
    if (kalvex::Transformation *pPlacement = pVolume->Transformation())
        pPlacement->SetPosition(p);
    return pVolume;
}

/// How far below a grid point a mapped position may fall and still count as on
/// it.
constexpr float s_fGridSnap = 1e-3f;

/// The first sample of a centred run of iSize samples along one side of the
/// grid.
unsigned BoxStart(unsigned iSize)
{
    return iSize >= VoxelVolume::s_iSide ? 0 : (VoxelVolume::s_iSide - iSize) / 2;
}

} // namespace

VoxelVolume::VoxelVolume()
{
    m_bAllocated = m_aField.SetItemCountForOverwrite(s_iSampleCount) && m_aCubeCodes.SetItemCount(s_iCellCount, false);
    if (!m_bAllocated)
        return;
    for (unsigned n = 0; n < s_iSampleCount; ++n)
        m_aField[n] = -1.0f;
    for (unsigned n = 0; n < s_iCellCount; ++n)
        m_aCubeCodes[n] = 0;
}

VoxelVolume::~VoxelVolume()
{
    delete GeometryNode();
}

std::unique_ptr<VoxelVolume> VoxelVolume::CreateSphereVolume(const Vector &p, unsigned iRadius)
{
    std::unique_ptr<VoxelVolume> pVolume = CreatePlacedVolume(p);
    if (pVolume)
        pVolume->FillSphere(iRadius);
    return pVolume;
}

std::unique_ptr<VoxelVolume> VoxelVolume::CreateBoxVolume(const Vector &p, unsigned si, unsigned sj, unsigned sk)
{
    std::unique_ptr<VoxelVolume> pVolume = CreatePlacedVolume(p);
    if (pVolume)
        pVolume->FillBox(si, sj, sk);
    return pVolume;
}

void VoxelVolume::FillSphere(unsigned iRadius)
{
    if (!m_bAllocated)
        return;
    const float fRadius = float(iRadius);
    for (unsigned i = 0; i < s_iSide; ++i)
        for (unsigned j = 0; j < s_iSide; ++j)
            for (unsigned k = 0; k < s_iSide; ++k)
            {
                const Vector d(float(i) - s_fCentre, float(j) - s_fCentre, float(k) - s_fCentre);
                SetSample(i, j, k, fRadius - d.Length());
            }
    UpdateCubeCodes();
}

void VoxelVolume::FillBox(unsigned si, unsigned sj, unsigned sk)
{
    if (!m_bAllocated)
        return;
    const unsigned i0 = BoxStart(si), j0 = BoxStart(sj), k0 = BoxStart(sk);
    for (unsigned i = 0; i < s_iSide; ++i)
        for (unsigned j = 0; j < s_iSide; ++j)
            for (unsigned k = 0; k < s_iSide; ++k)
            {
                const bool bInside = i >= i0 && i < i0 + si && j >= j0 && j < j0 + sj && k >= k0 && k < k0 + sk;
                SetSample(i, j, k, bInside ? 1.0f : -1.0f);
            }
    UpdateCubeCodes();
}

void VoxelVolume::CreateGeometry()
{
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Geometry::StaticClass()));
    auto *pGeometry = dynamic_cast<Geometry *>(pNode.get());
    if (!pGeometry)
        return;
    std::unique_ptr<Mesh> pMesh(Kernel()->CreateMesh(Topology::typeTriangle));
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(pMesh.get());
    if (!pLevel)
        return;
    pNode.release();
    pMesh.release();
    m_cGeometry.m_pGeometry.SetValue(pGeometry, 0);
    m_pLevel = pLevel;
    pGeometry->SetName(QStringLiteral("Volume 01"));
    pGeometry->AddChild(m_pLevel, false);
    pGeometry->SetActiveLevel(m_pLevel);
    Kernel()->Scene()->AddGeometry(pGeometry, nullptr);
}

kalvex::Transformation *VoxelVolume::Transformation() const
{
    return GeometryNode() ? GeometryNode()->Transformation() : nullptr;
}

bool VoxelVolume::IsInScene() const
{
    const Scene *pScene = Kernel()->Scene();
    if (!GeometryNode() || !pScene)
        return false;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
        if (pScene->Geometry(g) == GeometryNode())
            return true;
    return false;
}

void VoxelVolume::RemoveFromScene()
{
    // The scene counts every removal, so a geometry already out of it is left alone.
    if (IsInScene())
        Kernel()->Scene()->RemoveGeometry(GeometryNode());
}

void VoxelVolume::AddToScene()
{
    if (GeometryNode() && Kernel()->Scene() && !IsInScene())
        Kernel()->Scene()->AddGeometry(GeometryNode(), nullptr);
}

std::vector<float> VoxelVolume::Samples() const
{
    if (!m_bAllocated)
        return {};
    return std::vector<float>(m_aField.begin(), m_aField.begin() + s_iSampleCount);
}

void VoxelVolume::SetSamples(const std::vector<float> &aSamples)
{
    if (!m_bAllocated || aSamples.size() != s_iSampleCount)
        return;
    std::copy(aSamples.begin(), aSamples.end(), m_aField.begin());
    UpdateCubeCodes();
}

void VoxelVolume::SetGridStep(float fStep)
{
    if (kalvex::Transformation *pPlacement = Transformation())
        pPlacement->SetScale(Vector(fStep, fStep, fStep));
}

void VoxelVolume::UpdateCubeCodes()
{
    if (!m_bAllocated)
        return;
    for (unsigned i = 0; i < s_iCellSide; ++i)
        for (unsigned j = 0; j < s_iCellSide; ++j)
            for (unsigned k = 0; k < s_iCellSide; ++k)
            {
                unsigned iCode = 0;
                iCode |= Sample(i, j, k) > 0.0f ? 1u : 0u;
                iCode |= Sample(i, j + 1, k) > 0.0f ? 2u : 0u;
                iCode |= Sample(i + 1, j + 1, k) > 0.0f ? 4u : 0u;
                iCode |= Sample(i + 1, j, k) > 0.0f ? 8u : 0u;
                iCode |= Sample(i, j, k + 1) > 0.0f ? 16u : 0u;
                iCode |= Sample(i, j + 1, k + 1) > 0.0f ? 32u : 0u;
                iCode |= Sample(i + 1, j + 1, k + 1) > 0.0f ? 64u : 0u;
                iCode |= Sample(i + 1, j, k + 1) > 0.0f ? 128u : 0u;
                m_aCubeCodes[CellIndex(i, j, k)] = static_cast<unsigned char>(iCode);
            }
    m_bDirty = true;
}

template <class Rule>
void VoxelVolume::Combine(const VoxelVolume &cOther, Rule fRule)
{
    if (!m_bAllocated || !cOther.m_bAllocated)
        return;
    // This grid's local space to the other's: a volume without geometry sits at
    // the origin.
    const kalvex::Transformation *pThis = Transformation();
    const kalvex::Transformation *pOther = cOther.Transformation();
    Matrix cToWorld, cToOther;
    if (pThis)
        cToWorld = pThis->LocalToWorldMatrix();
    else
        cToWorld.SetIdentity();
    if (pOther)
        cToOther = pOther->WorldToLocalMatrix();
    else
        cToOther.SetIdentity();
    for (unsigned i = 0; i < s_iSide; ++i)
        for (unsigned j = 0; j < s_iSide; ++j)
            for (unsigned k = 0; k < s_iSide; ++k)
            {
                const Vector w = cToWorld.Transform(Vector(float(i), float(j), float(k)), 1.0f);
                const Vector q = cToOther.Transform(w, 1.0f);
                // The floor, so that positions just below 0 fall outside rather than
                // into cell 0; a position within the snap below a grid point counts as
                // on it, as the inverse placement rounds exact grid points just below
                // them.
                const float a = std::floor(q.x + s_fGridSnap), b = std::floor(q.y + s_fGridSnap),
                            c = std::floor(q.z + s_fGridSnap);
                if (!(a >= 0.0f && a <= 32.0f && b >= 0.0f && b <= 32.0f && c >= 0.0f && c <= 32.0f))
                    continue;
                float &fSample = m_aField[SampleIndex(i, j, k)];
                fSample = fRule(fSample, cOther.Sample(unsigned(a), unsigned(b), unsigned(c)));
            }
    UpdateCubeCodes();
    if (Geometry *pGeometry = GeometryNode())
    {
        pGeometry->ContentChanged();
        m_pLevel->ContentChanged();
    }
}

void VoxelVolume::Union(const VoxelVolume &cOther)
{
    Combine(cOther, [](float fThis, float fOther) { return fOther > fThis ? fOther : fThis; });
}

void VoxelVolume::Subtract(const VoxelVolume &cOther)
{
    Combine(cOther,
            [](float fThis, float fOther)
            {
                if (fThis < 0.0f)
                    return fThis;
                if (fOther > 0.0f)
                    return -1.0f;
                return fOther == 0.0f ? 0.0f : fThis;
            });
}

void VoxelVolume::BuildMeshIfDirty()
{
    if (m_bDirty)
        BuildMesh();
}

} // namespace kalvex
