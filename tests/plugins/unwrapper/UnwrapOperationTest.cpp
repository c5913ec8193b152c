#include "unwrapper/UnwrapAction.h"
#include "unwrapper/UnwrapOperation.h"
#include "unwrapper/UnwrapStatus.h"

#include "Material.h"
#include "Preferences.h"
#include "interaction/GUIInterface.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/OperationBuffer.h"
#include "objectmodel/XStream.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"
#include "support/ExpectError.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The box x −2…2, y −1…1, z 0…2 (a scaled unit cube).
PlainMesh Box()
{
    PlainMesh m = Cube();
    for (Vector &p : m.m_aPositions)
        p = Vector(p.x * 4.0f - 2.0f, p.y * 2.0f - 1.0f, p.z * 2.0f);
    return m;
}

/// Gives the level one texture coordinate per vertex, corner (f, k) using coordinate
/// (vertex + 1) mod n, so that coordinate indices and vertex indices differ.
void AddCoordinates(SubdivisionLevel &cLevel, const std::vector<TC> &aCoordinates)
{
    const unsigned n = unsigned(aCoordinates.size());
    cLevel.AddFaceComponent(Topology::compTCI);
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            cLevel.SetQuadTCI(f, k, (cLevel.QuadIndex(f, k) + 1) % n);
    cLevel.SetTCCount(n);
    for (unsigned i = 0; i < n; ++i)
        cLevel.VertexTC(i) = aCoordinates[i];
}

std::vector<TC> BoxCoordinates()
{
    return {TC(0.0f, 0.0f), TC(1.0f, 1.0f), TC(1.5f, 0.5f), TC(0.25f, 0.75f),
            TC(0.5f, 0.0f), TC(0.0f, 0.5f), TC(0.75f, 0.25f), TC(1.0f, 0.0f)};
}

struct UnwrapFixture : SceneFixture
{
    UnwrapFixture() { UnwrapOperation::RegisterPreferences(); }

    XGeometry *AddTextured(const PlainMesh &cMesh, const QString &sName)
    {
        XGeometry *pGeometry = AddGeometry(cMesh);
        pGeometry->SetName(sName);
        AddCoordinates(*pGeometry->GetLowestLevel(), BoxCoordinates());
        return pGeometry;
    }
    UnwrapStatus *Status() const { return UnwrapOperation::Status(m_pScene); }
    Mesh *Flat(unsigned iRecord) const { return Status()->Record(iRecord).m_pFlat.Value(); }
    void SetAutofocus(bool bOn)
    {
        dynamic_cast<AttributeInstance<bool> *>(m_pPreferences->AttributeByID(QStringLiteral("Autofocus on Flatten")))
            ->SetValue(bOn, 0);
    }
    void Undo()
    {
        detail::UndoBuffers cBuffers{&m_cServices.m_cInterface.Undo(), &m_cServices.m_cInterface.Redo()};
        detail::ReplayOperations(cBuffers, m_cServices.m_cInterface.Undo());
    }
    size_t StoredSteps() const { return m_cServices.m_cInterface.m_aStores.size(); }

    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
};

TEST(UnwrapOperation, FlattensOneGeometryIntoTheSquareOfItsMaterialGroup)
{
    UnwrapFixture f;
    XGeometry *pBox = f.AddTextured(Box(), QStringLiteral("Crate"));
    f.m_cServices.m_cInterface.SetActiveGeometry(pBox);
    UnwrapOperation::UnwrapScene();

    ASSERT_NE(f.Status(), nullptr);
    ASSERT_EQ(f.Status()->RecordCount(), 1u);
    const UnwrapRecord &r = f.Status()->Record(0);
    // h = (4 + 2) / 4 = 1.5: the square −1.5…1.5, scale s = 3, centre depth 1.
    EXPECT_FLOAT_EQ(r.m_fOffsetX, -1.5f);
    EXPECT_FLOAT_EQ(r.m_fOffsetY, -1.5f);
    EXPECT_FLOAT_EQ(r.m_fScaleX, 3.0f);
    EXPECT_FLOAT_EQ(r.m_fScaleY, 3.0f);
    const Mesh &cFlat = *f.Flat(0);
    const SubdivisionLevel &cSource = *pBox->GetLowestLevel();
    EXPECT_EQ(cFlat.VertexPosition(0), Vector(-1.5f, -1.5f, 1.0f)) << "(0, 0)";
    EXPECT_EQ(cFlat.VertexPosition(1), Vector(1.5f, 1.5f, 1.0f)) << "(1, 1)";
    EXPECT_EQ(cFlat.VertexPosition(2), Vector(3.0f, 0.0f, 1.0f)) << "(1.5, 0.5) lies in the next tile";
    ASSERT_EQ(cFlat.VertexCount(), cSource.TCCount());
    ASSERT_EQ(cFlat.TCCount(), cSource.TCCount());
    for (unsigned t = 0; t < cFlat.TCCount(); ++t)
        EXPECT_EQ(cFlat.VertexTC(t), cSource.VertexTC(t));
    for (unsigned face = 0; face < cSource.FaceCount(); ++face)
        for (unsigned k = 0; k < 4; ++k)
        {
            EXPECT_EQ(cFlat.QuadIndex(face, k), cSource.QuadTCI(face, k));
            EXPECT_EQ(cFlat.QuadTCI(face, k), cSource.QuadTCI(face, k));
        }

    Geometry *pFlatGeometry = cFlat.Geometry();
    EXPECT_EQ(pFlatGeometry->Name(nullptr), QStringLiteral("Crate (flattened)"));
    EXPECT_EQ(pFlatGeometry->Material(), pBox->Material());
    EXPECT_EQ(f.m_pScene->GeometryCount(), 2u);
    EXPECT_FALSE(pBox->Visible());
    EXPECT_TRUE(pBox->Locked());
    EXPECT_FALSE(cSource.Visible());
    EXPECT_EQ(f.StoredSteps(), 1u);
}

TEST(UnwrapOperation, TwoGeometriesShareOneLayoutAndOneUndoStep)
{
    UnwrapFixture f;
    XGeometry *pA = f.AddTextured(Box(), QStringLiteral("A"));
    PlainMesh cShifted = Box();
    for (Vector &p : cShifted.m_aPositions)
        p.x += 4.0f; // the group spans x −2…6, y −1…1: h = (8 + 2) / 4 = 2.5
    XGeometry *pB = f.AddTextured(cShifted, QStringLiteral("B"));
    f.m_cServices.m_cInterface.m_aSelectedGeometries = {pA, pB};
    UnwrapOperation::UnwrapScene();

    ASSERT_EQ(f.Status()->RecordCount(), 2u);
    for (unsigned i = 0; i < 2; ++i)
    {
        EXPECT_FLOAT_EQ(f.Status()->Record(i).m_fOffsetX, -2.5f);
        EXPECT_FLOAT_EQ(f.Status()->Record(i).m_fScaleX, 5.0f);
    }
    EXPECT_EQ(f.m_pScene->GeometryCount(), 4u);

    // Undo of the flatten removes both flat geometries and leaves the coordinates alone.
    f.Undo();
    EXPECT_EQ(f.Status(), nullptr);
    EXPECT_EQ(f.m_pScene->GeometryCount(), 2u);
    EXPECT_TRUE(pA->Visible());
    EXPECT_FALSE(pB->Locked());
    EXPECT_EQ(pB->GetLowestLevel()->VertexTC(2), TC(1.5f, 0.5f));
    EXPECT_EQ(f.m_cServices.m_cInterface.Undo().IsEmpty(), true);
}

TEST(UnwrapOperation, UnflattenWritesMovedVerticesBackAndUndoRestoresThem)
{
    UnwrapFixture f;
    XGeometry *pBox = f.AddTextured(Box(), QStringLiteral("Crate"));
    f.m_cServices.m_cInterface.SetActiveGeometry(pBox);
    UnwrapOperation::UnwrapScene();
    SubdivisionLevel &cSource = *pBox->GetLowestLevel();
    const std::vector<TC> aBefore = BoxCoordinates();

    // One scale unit (3) along x is one unit of u.
    f.Flat(0)->AddVertexPosition(4, Vector(3.0f, 0.0f, 0.0f));
    f.m_cServices.m_cInterface.SetActiveGeometry(nullptr);
    UnwrapOperation::UnflattenScene();

    EXPECT_EQ(f.Status(), nullptr) << "record 0 takes the status with it";
    EXPECT_EQ(f.m_pScene->GeometryCount(), 1u);
    EXPECT_TRUE(pBox->Visible());
    EXPECT_FALSE(pBox->Locked());
    EXPECT_TRUE(cSource.Visible());
    EXPECT_EQ(f.m_cServices.m_cInterface.ActiveGeometry(), pBox);
    EXPECT_NEAR(cSource.VertexTC(4).u, aBefore[4].u + 1.0f, 1e-6f);
    for (unsigned t = 0; t < 8; ++t)
    {
        if (t == 4)
            continue;
        EXPECT_NEAR(cSource.VertexTC(t).u, aBefore[t].u, 1e-6f) << t;
        EXPECT_NEAR(cSource.VertexTC(t).v, aBefore[t].v, 1e-6f) << t;
    }

    // Undo flattens again from the written coordinates and puts the old ones back exactly.
    f.Undo();
    ASSERT_NE(f.Status(), nullptr);
    EXPECT_EQ(cSource.VertexTC(4), aBefore[4]);
    const unsigned iLast = f.Status()->RecordCount() - 1;
    EXPECT_NEAR(f.Flat(iLast)->VertexPosition(4).x, -1.5f + 3.0f * 0.5f + 3.0f, 1e-5f) << "the moved vertex shows";
    EXPECT_FALSE(pBox->Visible());
}

TEST(UnwrapOperation, ARecordWithoutScaleWritesNothingBack)
{
    // Only a damaged scene file holds such a record: dividing by its scale would write
    // infinite coordinates.
    UnwrapFixture f;
    XGeometry *pBox = f.AddTextured(Box(), QStringLiteral("Crate"));
    f.m_cServices.m_cInterface.SetActiveGeometry(pBox);
    UnwrapOperation::UnwrapScene();
    f.Status()->Record(0).m_fScaleX = 0.0f;
    f.Flat(0)->AddVertexPosition(4, Vector(3.0f, 0.0f, 0.0f));
    UnwrapOperation::UnflattenScene();
    EXPECT_EQ(f.Status(), nullptr);
    EXPECT_EQ(f.m_pScene->GeometryCount(), 1u) << "the flat geometry goes all the same";
    EXPECT_EQ(pBox->GetLowestLevel()->VertexTC(4), BoxCoordinates()[4]);
}

TEST(UnwrapOperation, CommandsAndTheActionFollowTheFlattenedState)
{
    UnwrapFixture f;
    XGeometry *pBox = f.AddTextured(Box(), QStringLiteral("Crate"));

    // Nothing selected and nothing active: no operation, no undo step.
    UnwrapOperation::UnwrapScene();
    EXPECT_EQ(f.Status(), nullptr);
    EXPECT_EQ(f.StoredSteps(), 0u);

    // A geometry in per-face painting use is left out.
    f.m_cServices.m_cInterface.SetActiveGeometry(pBox);
    pBox->GetLowestLevel()->SetPtexcanvasStatus(1);
    UnwrapOperation::UnwrapScene();
    EXPECT_EQ(f.StoredSteps(), 0u);
    pBox->GetLowestLevel()->SetPtexcanvasStatus(0);

    UnwrapOperation::UnflattenScene();
    EXPECT_EQ(f.StoredSteps(), 0u) << "an unflattened scene ignores unflatten";

    UnwrapAction cAction;
    EXPECT_EQ(cAction.Name(nullptr), QStringLiteral("Flatten to UV Space"));
    EXPECT_EQ(cAction.DefaultHotkey(), 0x10054);
    cAction.OnActivate(false);
    ASSERT_NE(f.Status(), nullptr);
    UnwrapOperation::UnwrapScene();
    EXPECT_EQ(f.Status()->RecordCount(), 1u) << "a flattened scene ignores flatten";
    cAction.OnActivate(false);
    EXPECT_EQ(f.Status(), nullptr);
    EXPECT_EQ(f.StoredSteps(), 2u);

    EXPECT_TRUE(cAction.IsEnabled());
    cAction.SetEnabled(false);
    EXPECT_FALSE(cAction.IsEnabled());
}

TEST(UnwrapOperation, GeometriesWithoutCoordinatesOrExtentAreRefusedBeforeAnyOperation)
{
    UnwrapFixture f;
    XGeometry *pTextured = f.AddTextured(Box(), QStringLiteral("Textured"));
    XGeometry *pBare = f.AddGeometry(Box());
    f.m_cServices.m_cInterface.m_aSelectedGeometries = {pTextured, pBare};
    ExpectError([] { UnwrapOperation::UnwrapScene(); }, QStringLiteral("The mesh has no UV, so it can not be flattened"),
                "UnwrapOperation::UnwrapScene", "plugins/Unwrapper/Unwrapper");
    EXPECT_EQ(f.Status(), nullptr);
    EXPECT_EQ(f.StoredSteps(), 0u);

    // A single point has no extent: its layout would divide by zero when unflattened.
    PlainMesh cPoint = Box();
    for (Vector &p : cPoint.m_aPositions)
        p = Vector(0.5f, 0.5f, 0.5f);
    f.m_cServices.m_cInterface.m_aSelectedGeometries = {f.AddTextured(cPoint, QStringLiteral("Point"))};
    pTextured->SetMaterial(nullptr);
    auto *pMaterial = new Material();
    f.m_pScene->AddChild(pMaterial, false);
    f.m_cServices.m_cInterface.m_aSelectedGeometries.first()->SetMaterial(pMaterial);
    EXPECT_TRUE(RaisedGeneralError([] { UnwrapOperation::UnwrapScene(); }));
    EXPECT_EQ(f.StoredSteps(), 0u);
}

TEST(UnwrapOperation, ActiveLevelWithoutCoordinatesTakesThemFromTheLowest)
{
    UnwrapFixture f;
    XGeometry *pBox = f.AddGeometry(Box(), 2);
    AddCoordinates(*pBox->GetLowestLevel(), BoxCoordinates());
    pBox->SetActiveLevel(SceneFixture::Level(*pBox, 1));
    pBox->ActiveLevel()->SetTCCount(0);
    ASSERT_FALSE(pBox->ActiveLevel()->HasTC());
    f.m_cServices.m_cInterface.SetActiveGeometry(pBox);
    UnwrapOperation::UnwrapScene();
    ASSERT_NE(f.Status(), nullptr);
    EXPECT_EQ(f.Flat(0)->VertexCount(), 8u) << "the flat mesh comes from the lowest level";
}

TEST(UnwrapOperation, AutofocusMovesTheCameraOnceAndRestoresIt)
{
    UnwrapFixture f;
    auto *pCamera = new XCamera();
    f.m_pScene->AddCamera(pCamera);
    f.m_pScene->SetActiveCamera(pCamera);
    pCamera->SetPosition(Vector(7.0f, 8.0f, 9.0f));
    pCamera->SetYawPitchRoll(Vector(0.5f, 0.25f, 0.125f));
    pCamera->SetOrthographic(false);
    f.SetAutofocus(true);
    XGeometry *pBox = f.AddTextured(Box(), QStringLiteral("Crate"));
    f.m_cServices.m_cInterface.SetActiveGeometry(pBox);

    UnwrapOperation::UnwrapScene();
    // Centre (0, 0, 1) and 1.2 × the width 3 above it.
    EXPECT_EQ(pCamera->Position(), Vector(0.0f, 0.0f, 1.0f + 1.2f * 3.0f));
    EXPECT_EQ(pCamera->Yaw(), 0.0f);
    EXPECT_EQ(pCamera->Pitch(), 0.0f);
    EXPECT_EQ(pCamera->Roll(), 0.0f);
    EXPECT_TRUE(pCamera->Orthographic());
    EXPECT_EQ(pCamera->AttributeValue(QStringLiteral("resetop")).isEmpty(), false);

    UnwrapOperation::UnflattenScene();
    EXPECT_EQ(pCamera->Position(), Vector(7.0f, 8.0f, 9.0f));
    EXPECT_FLOAT_EQ(pCamera->Yaw(), 0.5f);
    EXPECT_FLOAT_EQ(pCamera->Pitch(), 0.25f);
    EXPECT_FLOAT_EQ(pCamera->Roll(), 0.125f);
    EXPECT_FALSE(pCamera->Orthographic());

    // A status read from a file holds no camera: the unflatten leaves the camera alone.
    UnwrapOperation::UnwrapScene();
    f.Status()->m_bFocusSaved = false;
    pCamera->SetPosition(Vector(1.0f, 2.0f, 3.0f));
    UnwrapOperation::UnflattenScene();
    EXPECT_EQ(pCamera->Position(), Vector(1.0f, 2.0f, 3.0f));
}

/// Replaces the 4 bytes before the first occurrence of the 8-byte pattern.
bool PatchCountBefore(const QString &sFile, const QByteArray &aPattern, uint32_t iCount)
{
    QFile cFile(sFile);
    if (!cFile.open(QIODevice::ReadWrite))
        return false;
    QByteArray aBytes = cFile.readAll();
    const qsizetype iAt = aBytes.indexOf(aPattern);
    if (iAt < 4)
        return false;
    std::memcpy(aBytes.data() + iAt - 4, &iCount, 4);
    cFile.seek(0);
    return cFile.write(aBytes) == aBytes.size();
}

TEST(UnwrapOperation, StoredCountsBeyondTheStreamAreReportedAsCorruption)
{
    UnwrapFixture f;
    QTemporaryDir cFolder;
    const TC cMarker(123.25f, -7.5f);
    QByteArray aMarker(reinterpret_cast<const char *>(&cMarker), sizeof(cMarker));

    const QString sOperation = cFolder.filePath(QStringLiteral("operation.kvx"));
    {
        UnwrapOperation cOperation;
        cOperation.m_aSavedTCs.Add(cMarker);
        XStream cStream;
        cStream.Open(sOperation, true);
        cOperation.Serialize(cStream);
        ASSERT_TRUE(cStream.Close());
    }
    ASSERT_TRUE(PatchCountBefore(sOperation, aMarker, 0x40000000u));
    {
        XStream cStream;
        cStream.Open(sOperation, false);
        UnwrapOperation cRead;
        EXPECT_TRUE(RaisedGeneralError([&] { cRead.Serialize(cStream); }));
        EXPECT_EQ(cRead.m_aSavedTCs.ItemCount(), 0u) << "nothing allocated";
    }

    const QString sStatus = cFolder.filePath(QStringLiteral("status.kvx"));
    {
        UnwrapStatus cStatus;
        UnwrapRecord cRecord;
        cRecord.m_fOffsetX = cMarker.u;
        cRecord.m_fScaleX = cMarker.v;
        cStatus.AddRecord(cRecord);
        XStream cStream;
        cStream.Open(sStatus, true);
        cStatus.Serialize(cStream);
        ASSERT_TRUE(cStream.Close());
    }
    {
        // The record as stored reads back.
        XStream cStream;
        cStream.Open(sStatus, false);
        UnwrapStatus cRead;
        cRead.Serialize(cStream);
        ASSERT_EQ(cRead.RecordCount(), 1u);
        EXPECT_EQ(cRead.Record(0).m_fOffsetX, cMarker.u);
        EXPECT_EQ(cRead.Record(0).m_fScaleX, cMarker.v);
    }
    QFile cFile(sStatus);
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    const QByteArray aStored = cFile.readAll();
    cFile.close();
    // The count precedes the two references, the two flag bytes and the first float.
    const qsizetype iMarker = aStored.indexOf(aMarker.left(4));
    ASSERT_GE(iMarker, 14);
    QByteArray aDamaged = aStored;
    const uint32_t iHuge = 0x10000000u;
    std::memcpy(aDamaged.data() + iMarker - 14, &iHuge, 4);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aDamaged);
    cFile.close();
    {
        XStream cStream;
        cStream.Open(sStatus, false);
        UnwrapStatus cRead;
        EXPECT_TRUE(RaisedGeneralError([&] { cRead.Serialize(cStream); }));
        EXPECT_EQ(cRead.RecordCount(), 0u);
    }
}

} // namespace

TEST(UnwrapOperation, AltTReachesTheActionThroughTheDispatcherUnlessItIsDisabled)
{
    UnwrapFixture f;
    XGeometry *pBox = f.AddTextured(Box(), QStringLiteral("Crate"));
    // The controller dispatches the key; the operation keeps reaching the recording services.
    auto pInterface = std::make_unique<GUI::Interface>();
    detail::InterfaceServices::Install(&f.m_cServices.m_cInterface);
    f.m_cServices.m_cInterface.SetActiveGeometry(pBox);
    UnwrapAction cAction;
    GUI::EventHandler &cEvents = pInterface->Events();
    cEvents.AddActions();
    const GUI::Handler *pBinding = cEvents.HandlerByKey(0x10054);
    ASSERT_NE(pBinding, nullptr);
    EXPECT_EQ(pBinding->name, QStringLiteral("Flatten to UV Space"));

    cEvents.PressByCode(0x10054);
    cEvents.Release(true);
    EXPECT_NE(f.Status(), nullptr) << "the press flattened the scene";

    // Disabled, the dispatcher passes it by: the scene stays flattened.
    pInterface->SetToolActionEnabled(QStringLiteral("Flatten to UV Space"), false);
    cEvents.PressByCode(0x10054);
    cEvents.Release(true);
    EXPECT_NE(f.Status(), nullptr);
    cAction.SetEnabled(true);
    cEvents.PressByCode(0x10054);
    cEvents.Release(true);
    EXPECT_EQ(f.Status(), nullptr) << "enabled again, the press unflattens";
    pInterface.reset();
}

// Flattening recomputes normals and adjacency of a subdivided mesh, and unflattening
// rebuilds the coordinates of the levels above: every progress run they start is ended.
TEST(UnwrapOperation, FlattenAndUnflattenEndEveryProgressTheyStart)
{
    UnwrapFixture f;
    XGeometry *pBox = f.AddTextured(Box(), QStringLiteral("Crate"));
    pBox->SubdivideActiveLevel();
    f.m_cServices.m_cInterface.SetActiveGeometry(pBox);
    const RecordingApplication &cApplication = f.m_cServices.m_cApplication;
    const auto Titles = [&] { return cApplication.m_aProgressTitles.join(u'|').toStdString(); };

    UnwrapOperation::UnwrapScene();
    ASSERT_NE(f.Status(), nullptr);
    EXPECT_GT(cApplication.m_iProgressStarts, 0);
    EXPECT_EQ(cApplication.m_iProgressEnds, cApplication.m_iProgressStarts) << Titles();

    UnwrapOperation::UnflattenScene();
    EXPECT_EQ(f.Status(), nullptr);
    EXPECT_EQ(cApplication.m_iProgressEnds, cApplication.m_iProgressStarts) << Titles();
}
