#pragma once
// Sculpting on real levels: a scene with the recording services, preferences, and a sculpt
// brush whose mask queries answer what the test sets (stamp or stencil, image, matrix,
// inversion, factor, tiling, name, build-up). Dabs go through the framework's `MouseMove`,
// so the previous dab positions move as in a real stroke.

#include "Briskcarve/Briskcarve.h"

#include "AxisAlignedBoundingBox.h"
#include "Image.h"
#include "Matrix.h"
#include "MeshChange.h"
#include "MeshRenderer.h"
#include "Preferences.h"
#include "SurfacePoint.h"
#include "scene/SceneTestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

namespace kalvex::test {

/// The sculpt brush with mask queries the test controls.
class MaskedBrush : public Briskcarve
{
public:
    MaskedBrush() { m_cMaskMatrix.SetIdentity(); }

    bool IsMaskEnabled(MaskType) const override { return m_bMaskEnabled; }
    Image *MaskImage(MaskType) const override { return m_pMaskImage; }
    Matrix MaskMatrix(MaskType) const override { return m_cMaskMatrix; }
    bool IsMaskInverted(MaskType) const override { return m_bMaskInverted; }
    float MaskFactor(MaskType) const override { return m_fMaskFactor; }
    bool IsMaskTiled(MaskType) const override { return m_bMaskTiled; }
    QString MaskName(MaskType) const override { return m_sMaskName; }
    bool MaskBuildUp(MaskType) const override { return m_bMaskBuildUp; }
    void SetDirectionVector(const Vector &v) const override { m_aDirections.push_back(v); }

    bool m_bMaskEnabled = false;
    Image *m_pMaskImage = nullptr;
    Matrix m_cMaskMatrix;
    bool m_bMaskInverted = false;
    float m_fMaskFactor = 1.0f;
    bool m_bMaskTiled = false;
    QString m_sMaskName;
    bool m_bMaskBuildUp = false;
    mutable std::vector<Vector> m_aDirections;
};

/// A renderer child of a level that records the vertices it is told about.
class RecordingRenderer : public MeshRenderer
{
public:
    void OnVertexPositionChange(unsigned iVertex, unsigned iFace) override { m_aNotices.push_back({iVertex, iFace}); }
    float LODLevel() const override { return m_fLOD; }
    float m_fLOD = 1.0f;
    std::vector<std::pair<unsigned, unsigned>> m_aNotices;
};

struct SculptFixture
{
    /// The thread counts a test asks for are the ones the dabs use, however busy the machine.
    SculptFixture() { Briskcarve::s_bTeamsFollowFreeCores = false; }
    ~SculptFixture()
    {
        Briskcarve::s_bTeamsFollowFreeCores = true;
        if (m_cBrush.m_bBusy)
            m_cBrush.EndStroke();
        BrushOperation::CurrentSample() = BrushOperation::StrokeSample();
    }
    SculptFixture(const SculptFixture &) = delete;
    SculptFixture &operator=(const SculptFixture &) = delete;

    /// A geometry of the mesh with iLevels levels; its finest level.
    XSubdivisionLevel *Add(const PlainMesh &cMesh, unsigned iLevels = 1)
    {
        XGeometry *pGeometry = m_cScene.AddGeometry(cMesh, iLevels);
        return pGeometry->GetHighestLevel();
    }

    void Begin(Mesh *pMesh, int iModifier = 0, int iTrigger = 0)
    {
        m_cBrush.BeginStroke(pMesh, BrushOperation::Modifier(iModifier), BrushOperation::TriggerType(iTrigger));
    }

    /// One dab at face coordinates (u, v) of the face, as the framework hands it on.
    AxisAlignedBoundingBox Dab(Mesh *pMesh, unsigned iFace, float u, float v, float fRadius, float fStrength = 1.0f,
                               float fWeight = 1.0f, bool bMirrored = false)
    {
        SurfacePoint cPoint;
        cPoint.Fill(pMesh, iFace, u, v);
        return DabAt(cPoint, fRadius, fStrength, fWeight, bMirrored);
    }
    AxisAlignedBoundingBox DabAt(const SurfacePoint &cPoint, float fRadius, float fStrength = 1.0f,
                                 float fWeight = 1.0f, bool bMirrored = false)
    {
        BrushOperation::StrokeSample &cSample = BrushOperation::CurrentSample();
        cSample.m_pSurfacePoint = &cPoint;
        cSample.m_cPosition = cPoint.WorldPosition();
        cSample.m_fSize = fRadius;
        cSample.m_fRawStrength = fWeight;
        cSample.m_fStrengthFactor = fStrength;
        cSample.m_iSide = bMirrored ? 1u : 0u;
        cSample.m_bMirrored = bMirrored;
        AxisAlignedBoundingBox cBox;
        m_cBrush.MouseMove(0.0f, 0.0f, 0.0f, 0.0f, cBox);
        cSample.m_pSurfacePoint = nullptr;
        return cBox;
    }

    SceneFixture m_cScene;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    MaskedBrush m_cBrush;
};

/// Every vertex position of the mesh.
inline std::vector<Vector> Positions(const Mesh &cMesh)
{
    std::vector<Vector> a;
    for (unsigned i = 0; i < cMesh.VertexCount(); ++i)
        a.push_back(cMesh.VertexPosition(i));
    return a;
}

/// Every vertex's stored normal as its 64-bit value.
inline std::vector<uint64_t> NormalValues(const Mesh &cMesh)
{
    std::vector<uint64_t> a;
    for (unsigned i = 0; i < cMesh.VertexCount(); ++i)
        a.push_back(cMesh.VertexNormalValue(i));
    return a;
}

inline bool AllFinite(const Mesh &cMesh)
{
    for (unsigned i = 0; i < cMesh.VertexCount(); ++i)
    {
        const Vector &p = cMesh.VertexPosition(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

} // namespace kalvex::test
