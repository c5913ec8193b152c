// Detail transfer between real models: the Wuson model subdivided twice and sculpted, carried
// back onto its own coarse level, also as one undoable step. With KALVEX_TRANSFER_EXPORT naming a folder, the sculpted
// source and the transferred target are written there as OBJ files for a look.
#include "TransferTestSupport.h"

#include "Bakeworks/AttributeSampler.h"
#include "Bakeworks/AttributeTransferOperation.h"

#include "Kernel.h"
#include "LayerMeshData.h"
#include "SubdivisionLevel.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InterfaceServices.h"
#include "support/ObjModel.h"

#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The mesh must consist of quads, because four corners are written for each face. OBJ counts
// vertices from 1, hence the added one. The function returns void because ASSERT_TRUE needs that,
// and a file that cannot be opened ends only this function, not the calling test.
void WriteObj(const Mesh &cMesh, const QString &sFileName)
{
    QFile cFile(sFileName);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream s(&cFile);
    for (unsigned v = 0; v < cMesh.VertexCount(); ++v)
        s << "v " << cMesh.VertexPosition(v).x << ' ' << cMesh.VertexPosition(v).y << ' ' << cMesh.VertexPosition(v).z << '\n';
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        s << "f " << cMesh.QuadIndex(f, 0) + 1 << ' ' << cMesh.QuadIndex(f, 1) + 1 << ' ' << cMesh.QuadIndex(f, 2) + 1 << ' '
          << cMesh.QuadIndex(f, 3) + 1 << '\n';
}

/// The distance to the nearest face of a quad level, its quads taken as their two triangles.
float DistanceToFaces(const Mesh &cMesh, const Vector &p)
{
    // The scan reports the squared distance. The root brings it back to model units, so that it
    // can be compared with fractions of the model's size.
    return std::sqrt(ScanNearest(cMesh, p).m_fDistanceSquared);
}

/// Sculpted ridges on the source's finest level, along its normals, 1 % of the model's size
/// high; the level is handed back.
SubdivisionLevel &SculptRidges(TransferScene &s, float fSize)
{
    SubdivisionLevel &S = *s.m_pSource->HighestLevel();
    // The normals are computed once, before any vertex moves, so all displacements follow the
    // unsculpted surface and not the ridges already raised.
    S.RecalculateNormals(true);
    for (unsigned v = 0; v < S.VertexCount(); ++v)
    {
        const Vector p = S.VertexPosition(v);
        // Height and spacing are both tied to the model's size, so the shape does not depend on
        // its scale. Over a height of one size the sine runs through 40 radians, a little more
        // than six waves.
        S.SetVertexPosition(v, p + S.VertexNormal(v) * (0.01f * fSize * std::sin(40.0f * p.y / fSize)));
    }
    return S;
}

} // namespace

// Both geometries come from the same file, so the ridges are the only detail the coarse target
// lacks. Without that file the test is skipped.
TEST(TransferRealModels, SculptedWusonDetailArrivesOnItsCoarseLevel)
{
    ObjModel cModel;
    if (!cModel.Read(QStringLiteral("/usr/share/assimp/models/OBJ/WusonOBJ.obj")))
        GTEST_SKIP() << "no WusonOBJ.obj";
    TransferScene s(cModel.m_cMesh, 1, cModel.m_cMesh, 3);
    const float fSize = cModel.m_fSize;
    SubdivisionLevel &S = SculptRidges(s, fSize);
    // The search reaches 5 % of the size, five times the ridges' height, so it still finds the
    // sculpted surface from the smoother target.
    s.m_pNode->m_fSearchDistance.SetValue(0.05f * fSize, Attribute::tfSilent);
    s.m_pNode->m_bTransferJointWeights.SetValue(false, Attribute::tfSilent);
    ScriptedBoxes cBoxes;
    s.m_pNode->Run();

    SubdivisionLevel &T = *s.m_pTarget->HighestLevel();
    // The vertices the transfer located are recognized by a stroke ID one below the level's
    // current collection ID, so nothing that might advance that ID should come between the run and
    // this line.
    const uint32_t iStamp = T.CollectionID() - 1;
    unsigned iLocated = 0;
    std::vector<unsigned> aLocated;
    for (unsigned v = 0; v < T.VertexCount(); ++v)
        if (T.VertexData(v).m_iStrokeID == iStamp)
            aLocated.push_back(v);
    iLocated = unsigned(aLocated.size());
    // A sample of the located vertices lies on the sculpted source.
    std::mt19937 cRandom(3);
    float fWorst = 0.0f;
    // The seed is fixed, so each run samples the same vertices, up to 200 and possibly with
    // repeats. The check for an empty list prevents a modulo by zero; the worst distance is then
    // 0, and the count below is what fails.
    for (unsigned k = 0; k < 200 && !aLocated.empty(); ++k)
        fWorst = std::max(fWorst, DistanceToFaces(S, T.VertexPosition(aLocated[cRandom() % aLocated.size()])));
    std::printf("Wuson: target level %u, %u of %u vertices located, worst sampled distance %g of size %g\n", T.Index(),
                iLocated, T.VertexCount(), double(fWorst), double(fSize));
    // The multiplication comes first because 95 / 100 is 0 in integer arithmetic. Of 1000
    // vertices, more than 950 have to be located.
    EXPECT_GT(iLocated, T.VertexCount() * 95 / 100);
    // The limit is 0.2 % of the size, a fifth of the ridges' height, so a target that had stayed
    // on the unsculpted surface would not pass.
    EXPECT_LT(fWorst, 2e-3f * fSize);
    EXPECT_EQ(s.m_cScene.m_pScene->GeometryCount(), 2u);
    if (const QByteArray sFolder = qgetenv("KALVEX_TRANSFER_EXPORT"); !sFolder.isEmpty())
    {
        WriteObj(S, QString::fromLocal8Bit(sFolder) + QStringLiteral("/wuson-source.obj"));
        WriteObj(T, QString::fromLocal8Bit(sFolder) + QStringLiteral("/wuson-target.obj"));
    }
}

// The settings are changed on the operation after the copy, so the scene's node keeps its own
// values, and undo and redo have to work from what the operation stored.
TEST(TransferRealModels, WusonTransferIsUndoneAndRedoneThroughTheUndoHistory)
{
    ObjModel cModel;
    if (!cModel.Read(QStringLiteral("/usr/share/assimp/models/OBJ/WusonOBJ.obj")))
        GTEST_SKIP() << "no WusonOBJ.obj";
    TransferScene s(cModel.m_cMesh, 1, cModel.m_cMesh, 3);
    const float fSize = cModel.m_fSize;
    SculptRidges(s, fSize);
    std::vector<Vector> aBefore;
    for (unsigned v = 0; v < s.m_pTarget->HighestLevel()->VertexCount(); ++v)
        aBefore.push_back(s.m_pTarget->HighestLevel()->VertexPosition(v));

    AttributeTransferOperation cOperation;
    cOperation.Transfer()->CopyFrom(s.m_pNode.get());
    cOperation.SetSearchDistance(0.05f * fSize);
    cOperation.SetTransferJointWeights(false);
    cOperation.SetTransferOntoNewLayer(true);
    ScriptedBoxes cBoxes;
    ASSERT_TRUE(Kernel()->DoOperation(&cOperation, false));
    // The level count is measured, not assumed, because it depends on the model. Each redo has to
    // reach the same number again.
    const unsigned iLevels = s.m_pTarget->LevelCount();
    EXPECT_GT(iLevels, 1u);
    EXPECT_NE(s.m_pTarget->LayerData(QStringLiteral("Transferred Details")), nullptr);

    detail::InterfaceServices &cHistory = s.m_cScene.m_cServices.m_cInterface;
    detail::UndoBuffers cBuffers{cHistory.UndoBuffer(), cHistory.RedoBuffer()};
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        // Each round undoes and then redoes, so it starts and ends with the transfer in place and
        // the next undo finds its step again.
        detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);
        ASSERT_EQ(s.m_pTarget->LevelCount(), 1u) << iRound;
        EXPECT_EQ(s.m_pTarget->LayerData(QStringLiteral("Transferred Details")), nullptr) << iRound;
        const SubdivisionLevel &T = *s.m_pTarget->HighestLevel();
        // The count is checked first, so the loop cannot read past the end of the snapshot. The
        // positions must then match exactly, since undo restores values and does not recompute
        // them approximately.
        ASSERT_EQ(T.VertexCount(), aBefore.size());
        for (unsigned v = 0; v < T.VertexCount(); ++v)
            ASSERT_EQ(T.VertexPosition(v), aBefore[v]) << v;
        detail::ReplayOperations(cBuffers, *cBuffers.m_pRedo);
        EXPECT_EQ(s.m_pTarget->LevelCount(), iLevels) << iRound;
        EXPECT_NE(s.m_pTarget->LayerData(QStringLiteral("Transferred Details")), nullptr) << iRound;
    }
    std::printf("Wuson: transfer onto %u levels undone to 1 and redone twice\n", iLevels);
}
