#pragma once
// A sculpt brush bound to the finest level of a subdivided test mesh, with the dab state set
// by hand: patches of 2^k × 2^k faces, one patch scratch, and a recording renderer. For the
// tests of the face kernels and the patch step, which run below `AddPatch`.

#include "SculptFixture.h"

#include "Briskcarve/PatchScratch.h"
#include "MeshChange.h"
#include "Briskcarve/SculptingPreferences.h"

#include "AttributeInstance.h"
#include "PixelDescriptor.h"
#include "image/RowImage.h"
#include "mesh/Layer3D.h"
#include "mesh/XGeometry.h"

#include <cstring>
#include <vector>

namespace kalvex::test {

struct PatchFixture : SculptFixture
{
    /// The mesh with iLevels levels, with an active sculpt layer when asked for; patches of
    /// grid level k.
    PatchFixture(const PlainMesh &cMesh, unsigned iLevels, int k, bool bLayer = false)
    {
        m_pGeometry = m_cScene.AddGeometry(cMesh, iLevels);
        if (bLayer)
            m_pGeometry->SetActiveSculptLayer(m_pGeometry->CreateSculptLayer(nullptr, nullptr));
        m_pLevel = m_pGeometry->GetHighestLevel();
        Briskcarve &b = m_cBrush;
        b.SetMesh(m_pLevel);
        b.m_aRenderers.Add(&m_cRenderer);
        SetGridLevel(k);
        b.m_iDabID = int(m_pLevel->CollectionID());
        for (int i = 0; i < 15; ++i)
            b.m_pDab[i] = HWVector(0.0f);
        b.m_pDab[1] = HWVector(Vector(0.0f, 0.0f, 1.0f));
        b.m_pDab[4] = HWVector(Vector(1.0f, 1.0f, 1.0f));
        b.SetRadius(1.0f);
        b.m_fStrength = 0.5f;
        b.m_fDabWeight = 1.0f;
        m_cScratch.Prepare(k, true);
    }
    /// The records are closed without an undo step: these tests look below the stroke.
    ~PatchFixture()
    {
        Briskcarve &b = m_cBrush;
        for (unsigned i = 0; i < b.m_aChanges.ItemCount(); ++i)
        {
            b.m_aChanges[i]->Finish(false, false);
            delete b.m_aChanges[i];
        }
        b.m_aChanges.Clear();
        b.m_bBusy = false;
        b.ReleaseMesh();
    }

    void SetGridLevel(int k)
    {
        Briskcarve &b = m_cBrush;
        const int t = int(m_pLevel->Index());
        b.m_iGridLevel = k;
        b.m_iPatchLevel = t - k;
        b.m_iPatchFaceCount = 1 << (2 * k);
        b.m_pPatchLevel = SceneFixture::Level(*m_pGeometry, unsigned(t - k));
        m_cScratch.Prepare(k, true);
    }
    /// The centre of the dab (and the start of its box) in the level's space.
    void SetCentre(const Vector &c)
    {
        m_cBrush.m_pDab[0] = HWVector(c);
        m_cBrush.m_pDab[2] = m_cBrush.m_pDab[0];
        m_cBrush.m_pDab[3] = m_cBrush.m_pDab[0];
    }
    /// Vertex (i, j) of patch F on the sculpted level.
    unsigned PatchVertex(unsigned F, int i, int j) const
    {
        const int n = (1 << m_cBrush.m_iGridLevel) + 1;
        const unsigned iCorner = SubdivisionLevel::QuadVertexIndexTable(unsigned(m_cBrush.m_iGridLevel))[unsigned(j + n * i)];
        return m_pLevel->QuadIndex(F * unsigned(m_cBrush.m_iPatchFaceCount) + iCorner / 4, iCorner % 4);
    }
    int Cell(int i, int j) const { return (i + 1) * m_cScratch.Stride() + j + 1; }

    static void SetRenderPreference(bool b)
    {
        if (auto *p = dynamic_cast<AttributeInstance<bool> *>(SculptingPreferences::Find(SculptingPreferences::s_pRender)))
            *p = b;
    }

    XGeometry *m_pGeometry = nullptr;
    XSubdivisionLevel *m_pLevel = nullptr;
    RecordingRenderer m_cRenderer;
    PatchScratch m_cScratch;
};

/// A float stamp of w × h texels (one or three channels) whose data pointer is its first row,
/// as a loaded stamp's is.
class FloatStamp : public RowImage
{
public:
    FloatStamp(int w, int h, int iChannels) : RowImage(w, h, PixelDescriptor(int8_t(iChannels), PixelDescriptor::eFloat))
    {
        float *p = reinterpret_cast<float *>(Bytes());
        for (int i = 0; i < w * h * iChannels; ++i)
            p[i] = 0.2f + 0.8f * float((i * 7) % 11) / 10.0f;
    }
    const void *Data(int iRow, bool b) const override { return RowImage::Data(iRow < 0 ? 0 : iRow, b); }
    void *Data(int iRow, bool b) override { return RowImage::Data(iRow < 0 ? 0 : iRow, b); }
};

inline bool SameBits(const HWVector &a, const HWVector &b)
{
    return std::memcmp(&a, &b, sizeof(HWVector)) == 0;
}

template <class T>
bool SameBytes(const std::vector<T> &a, const std::vector<T> &b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

} // namespace kalvex::test
