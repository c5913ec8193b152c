#pragma once
// A geometry "Head" of three levels, the finest active and every face on it selected, with
// sculpt layers locked to it, for the exports that carry sculpt layers.
#include "PqxExportFixture.h"

#include "PqxBridge/Exporters/MeshExporter.h"

#include "TC.h"
#include "foundation/XTransformation.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include "core/math/KPqxVector.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kalvex::test {

/// One offset of a layer: the vertex, the offset and the mask.
struct SculptOffset
{
    unsigned m_iVertex;
    Vector m_vDelta;
    float m_fMask;
};

class SculptLayerExportFixture : public PqxNodeExportFixture
{
protected:
    /// "Head" below its own transformation in the application scene: a 2 × 2 quad grid
    /// subdivided twice, level 2 active with every face selected; its positions are the base.
    /// With bTCs each face of level 0 has its own four coordinates, all in the first tile.
    XSubdivisionLevel *AddHead(XGeometry *pGeometry = nullptr, bool bTCs = false)
    {
        auto *pPlacement = new XTransformation();
        m_cApplicationScene.AddChild(pPlacement);
        m_pHead = pGeometry ? pGeometry : new XGeometry();
        pPlacement->AddChild(m_pHead);
        m_pHead->SetName(QStringLiteral("Head"));
        m_pHead->SetMaterial(nullptr);
        std::unique_ptr<XSubdivisionLevel> pBase = MakeLevel(Grid(2, 2));
        if (bTCs)
        {
            pBase->SetTCCount(pBase->FaceCount() * 4);
            for (unsigned f = 0; f < pBase->FaceCount(); ++f)
                for (unsigned k = 0; k < 4; ++k)
                {
                    pBase->VertexTC(f * 4 + k) = TC(0.1f + 0.2f * float(f) + (k == 1 || k == 2 ? 0.15f : 0.0f),
                                                    0.2f + (k >= 2 ? 0.15f : 0.0f));
                    pBase->SetQuadTCI(f, k, f * 4 + k);
                }
        }
        m_pHead->AddLevel(pBase.release(), false);
        for (int i = 0; i < 2; ++i)
            m_pHead->GetHighestLevel()->MapNextLevel(true);
        XSubdivisionLevel *pLevel = m_pHead->GetLevel(2);
        m_pHead->SetActiveLevel(pLevel);
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            pLevel->FaceState(f) |= Topology::stateSelected;
        m_aBase.clear();
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            m_aBase.push_back(pLevel->VertexPosition(v));
        return pLevel;
    }

    /// A layer locked to the level with the offsets applied at the strength, then hidden
    /// when asked; offsets in ascending vertex order.
    Layer3D *AddSculptLayer(XSubdivisionLevel &cLevel, const QString &sName, float fStrength, bool bVisible,
                            const std::vector<SculptOffset> &aOffsets)
    {
        Layer3D *pLayer = m_pHead->CreateSculptLayer(m_pLastLayer, nullptr);
        m_pLastLayer = pLayer;
        pLayer->SetName(sName);
        EXPECT_TRUE(pLayer->LockToLevel(&cLevel));
        LayerLevel *pEntry = pLayer->FindLayerLevel(&cLevel);
        pEntry->SetVertexCount(unsigned(aOffsets.size()));
        for (unsigned i = 0; i < aOffsets.size(); ++i)
        {
            pEntry->SetVertexData(i, aOffsets[i].m_iVertex, aOffsets[i].m_fMask);
            pEntry->SetVertexDelta(i, aOffsets[i].m_iVertex, aOffsets[i].m_vDelta, true);
        }
        pLayer->ChangeTransparency(fStrength, true, false);
        if (!bVisible)
            pLayer->SetVisible(false);
        return pLayer;
    }

    /// "Dents" (visible, 0.7) over every third vertex and "Scars" (hidden, 0.4) over every
    /// fifth, each offset and mask its own.
    void AddDentsAndScars(XSubdivisionLevel &cLevel)
    {
        m_aDents.clear();
        m_aScars.clear();
        for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        {
            if (v % 3 == 0)
                m_aDents.push_back({v, Vector(0.01f * float(v), 0.2f, -0.05f), v % 2 ? 1.0f : 0.5f});
            if (v % 5 == 1)
                m_aScars.push_back({v, Vector(-0.1f, 0.003f * float(v), 0.3f), 0.25f + 0.01f * float(v % 7)});
        }
        m_pDents = AddSculptLayer(cLevel, QStringLiteral("Dents"), 0.7f, true, m_aDents);
        m_pScars = AddSculptLayer(cLevel, QStringLiteral("Scars"), 0.4f, false, m_aScars);
    }

    /// The base position plus fScale × mask × offset of the layer's offsets, per vertex.
    std::vector<Vector> LayeredPositions(const std::vector<SculptOffset> &aOffsets, float fScale) const
    {
        std::vector<Vector> aPositions = m_aBase;
        for (const SculptOffset &cOffset : aOffsets)
            aPositions[cOffset.m_iVertex] += cOffset.m_vDelta * (fScale * cOffset.m_fMask);
        return aPositions;
    }

    /// The vertex of each control point of the SDK mesh, the one whose base position is within
    /// 1e-5 (the grid's positions are far apart; hiding a layer leaves float rounding); -1 when
    /// none is.
    std::vector<int> VertexOfPoints(const pqxsdk_2012_0::KPqxGeometryBase &cMesh) const
    {
        std::vector<int> aVertices;
        for (int i = 0; i < cMesh.GetControlPointsCount(); ++i)
        {
            const pqxsdk_2012_0::KPqxVector4 &cPoint = cMesh.GetControlPoints()[i];
            int iFound = -1;
            for (size_t v = 0; v < m_aBase.size() && iFound < 0; ++v)
                if (std::abs(cPoint.GetAt(0) - m_aBase[v].x) < 1e-5 && std::abs(cPoint.GetAt(1) - m_aBase[v].y) < 1e-5 &&
                    std::abs(cPoint.GetAt(2) - m_aBase[v].z) < 1e-5)
                    iFound = int(v);
            aVertices.push_back(iFound);
        }
        return aVertices;
    }

    /// The shape's points are, point by point, the expected positions of the mesh's vertices.
    static void ExpectShapePoints(const pqxsdk_2012_0::KPqxGeometryBase &cShape, const std::vector<int> &aVertexOfPoint,
                                  const std::vector<Vector> &aExpected)
    {
        ASSERT_EQ(cShape.GetControlPointsCount(), int(aVertexOfPoint.size()));
        for (size_t i = 0; i < aVertexOfPoint.size(); ++i)
        {
            ASSERT_GE(aVertexOfPoint[i], 0) << "point " << i;
            const pqxsdk_2012_0::KPqxVector4 &cPoint = cShape.GetControlPoints()[i];
            const Vector &cWanted = aExpected[size_t(aVertexOfPoint[i])];
            EXPECT_NEAR(cPoint.GetAt(0), cWanted.x, 1e-6) << "point " << i;
            EXPECT_NEAR(cPoint.GetAt(1), cWanted.y, 1e-6) << "point " << i;
            EXPECT_NEAR(cPoint.GetAt(2), cWanted.z, 1e-6) << "point " << i;
            EXPECT_EQ(cPoint.GetAt(3), 1.0);
        }
    }

    pqxsdk_2012_0::KPqxMesh *ExportHead(Mesh *pLevel)
    {
        return pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxMesh>(
            m_pContext->MeshExporterFor(pLevel)->Export(pLevel, m_pContext.get()));
    }

    static void SetLayersAsBlendShapes(bool bOn) { *PqxExportPreferences::s_cLayersAsBlendshapes->m_pAttribute = bOn; }

    XGeometry *m_pHead = nullptr;
    Layer3D *m_pLastLayer = nullptr;
    Layer3D *m_pDents = nullptr;
    Layer3D *m_pScars = nullptr;
    std::vector<Vector> m_aBase;
    std::vector<SculptOffset> m_aDents;
    std::vector<SculptOffset> m_aScars;
};

} // namespace kalvex::test
