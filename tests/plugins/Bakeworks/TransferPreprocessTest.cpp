/*
 * Tests the preparation of a detail transfer: Preprocess checks the settings, asks about doubtful
 * ones, subdivides the target and chooses the source level to work on. A TransferScene takes the
 * target's mesh and level count first, then the source's, and joins both geometries to one
 * transfer node. The tests change that node's attributes silently, then call Preprocess or one of
 * the steps behind it, such as the overlap test or the level estimate. ScriptedBoxes answers the
 * questions and records their texts, so it has to exist before Preprocess runs. RaisedMessage
 * returns the text of a raised error, or an empty text if there was none. Finish ends the
 * preparation and removes a temporary source copy.
 */
#include "TransferTestSupport.h"

#include "Bakeworks/AttributeTransfer.h"

#include "Picker.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The angle is in radians about z, and row 3 holds the translation, so a point is turned about the
// origin first and moved afterwards. With a half turn and the offset (3, 3, 0), the corner (2, 2)
// goes to (-2, -2) and then to (1, 1).
Matrix Placement(float fAngleZ, const Vector &cOffset)
{
    Matrix m;
    m.FromEuler(Vector(0.0f, 0.0f, fAngleZ));
    m.SetRow(3, cOffset);
    return m;
}

/// One pentagon, stored as a real triangle and two fake ones.
PlainMesh Pentagon()
{
    PlainMesh m;
    // 1.2566 radians is a fifth of a full turn, so the five corners lie evenly on the unit circle
    // in the plane z = 0.
    for (int i = 0; i < 5; ++i)
        m.m_aPositions.push_back(Vector(std::cos(1.2566f * float(i)), std::sin(1.2566f * float(i)), 0.0f));
    m.m_aFaces.push_back({0, 1, 2, 3, 4});
    return m;
}

} // namespace

// Each row spoils one setting of an otherwise valid scene and names the error that must follow.
// The last row is the counterpart: its setting is still valid, and the empty text means that no
// error is raised.
TEST(TransferPreprocess, SettingsThatCannotRunRaiseTheirError)
{
    const struct
    {
        const char *m_pName;
        // A plain function pointer, so the lambdas capture nothing and reach the scene only
        // through their argument.
        void (*m_fBreak)(TransferScene &);
        const char *m_pMessage;
    } aCases[] = {
        {"no source", [](TransferScene &s) { s.m_pNode->m_pSource.SetValue(nullptr, Attribute::tfSilent); },
         "Select a source and a target first"},
        {"no target", [](TransferScene &s) { s.m_pNode->m_pTarget.SetValue(nullptr, Attribute::tfSilent); },
         "Select a source and a target first"},
        {"locked target", [](TransferScene &s) { s.m_pTarget->ActiveLevel()->SetLocked(true); }, "The target mesh is locked"},
        {"level above the highest", [](TransferScene &s) { s.m_pNode->m_iSourceLevel.SetValue(3, Attribute::tfSilent); },
         "Source level is invalid"},
        {"negative level", [](TransferScene &s) { s.m_pNode->m_iSourceLevel.SetValue(-1, Attribute::tfSilent); },
         "Source level is invalid"},
        {"same geometry", [](TransferScene &s) { s.m_pNode->m_pTarget.SetValue(s.m_pSource, Attribute::tfSilent); },
         "Please choose different models for the source and target"},
        {"no search distance", [](TransferScene &s) { s.m_pNode->m_fSearchDistance.SetValue(0.0f, Attribute::tfSilent); },
         "Search distance must be greater than zero when using raycasting to extract maps"},
        {"level equal to the highest", [](TransferScene &s) { s.m_pNode->m_iSourceLevel.SetValue(2, Attribute::tfSilent); },
         ""},
    };
    for (const auto &cCase : aCases)
    {
        // The scene is rebuilt for each row, so one broken setting cannot hide behind another. The
        // source has levels 0 to 2, which makes 3 the first index that is too high and 2 the last
        // valid one.
        TransferScene s(Grid(2, 2), 1, Grid(2, 2), 3);
        // The row without an error gets as far as the overlap question, because flat grids have no
        // depth along z. The default answer, Yes, lets it go on.
        ScriptedBoxes cBoxes;
        cCase.m_fBreak(s);
        EXPECT_EQ(RaisedMessage([&] { s.m_pNode->Preprocess(); }), cCase.m_pMessage) << cCase.m_pName;
    }
}

// With the source empty, Preprocess takes both the geometry and the level index from the level
// held by the source mesh attribute. Level 1 differs from the lowest level, which is the working
// level when no source level is chosen.
TEST(TransferPreprocess, AnEmptySourceIsTakenFromTheSourceMesh)
{
    TransferScene s(Grid(2, 2), 1, Grid(2, 2), 3);
    ScriptedBoxes cBoxes;
    s.m_pNode->m_pSource.SetValue(nullptr, Attribute::tfSilent);
    s.m_pNode->m_pSourceMesh.SetValue(SceneFixture::Level(*s.m_pSource, 1), Attribute::tfSilent);
    ASSERT_TRUE(s.m_pNode->Preprocess());
    EXPECT_EQ(s.m_pNode->m_pSource.Value(), s.m_pSource);
    EXPECT_EQ(s.m_pNode->m_iSourceLevel.Value(), 1);
    EXPECT_EQ(s.m_pNode->WorkingSourceLevel(), SceneFixture::Level(*s.m_pSource, 1));
}

TEST(TransferPreprocess, OverlapFollowsThePlacements)
{
    const struct
    {
        float m_fAngle;
        Vector m_cOffset;
        bool m_bOverlaps;
    } aCases[] = {
        {0.0f, Vector(0.0f, 0.0f, 0.0f), true},
        {0.0f, Vector(3.0f, 3.0f, 0.0f), false},
        {0.0f, Vector(0.0f, 0.0f, 0.5f), false}, // stacked: they share a face only
        {3.14159265f, Vector(3.0f, 3.0f, 0.0f), true}, // the half turn brings [0, 2]² onto [1, 3]²
    };
    // Boxes overlap only with depth on every axis: the domes' boxes are [0, 2]² × [0, 0.5].
    for (const auto &cCase : aCases)
    {
        // Both domes have the same local box and only the source is moved, so the expected result
        // depends on its placement alone.
        TransferScene s(Dome(2), 1, Dome(2), 1);
        TransferScene::Place(*s.m_pSource, Placement(cCase.m_fAngle, cCase.m_cOffset));
        EXPECT_EQ(s.m_pNode->SrcOverlapsDst(), cCase.m_bOverlaps) << cCase.m_fAngle << " " << cCase.m_cOffset.x;
    }
    // Raised by 5 alone, the source would miss the target, whose box ends at 0.5. With both raised
    // the boxes coincide again, so the target's placement has to be taken into account too.
    TransferScene s(Dome(2), 1, Dome(2), 1);
    TransferScene::Place(*s.m_pSource, Placement(0.0f, Vector(0.0f, 0.0f, 5.0f)));
    TransferScene::Place(*s.m_pTarget, Placement(0.0f, Vector(0.0f, 0.0f, 5.0f)));
    EXPECT_TRUE(s.m_pNode->SrcOverlapsDst()) << "both moved alike";
    s.m_pNode->m_pTarget.SetValue(nullptr, Attribute::tfSilent);
    // A missing target is an error and not simply "no overlap", so callers must not take the call
    // for a plain yes or no.
    EXPECT_EQ(RaisedMessage([&] { s.m_pNode->SrcOverlapsDst(); }), "The target geometry does not have an active level.");
}

// The source stands 10 units away along x, which raises the overlap question. No has to end
// Preprocess before the target is subdivided and before a working level is set; Yes goes on and
// gives the target the second level that the source's detail asks for.
TEST(TransferPreprocess, NoToTheOverlapWarningEndsWithNothingChanged)
{
    for (const int iAnswer : {int(QMessageBox::No), int(QMessageBox::Yes)})
    {
        TransferScene s(Grid(2, 2), 1, Grid(2, 2), 2);
        TransferScene::Place(*s.m_pSource, Placement(0.0f, Vector(10.0f, 0.0f, 0.0f)));
        ScriptedBoxes cBoxes({iAnswer});
        EXPECT_EQ(s.m_pNode->Preprocess(), iAnswer == QMessageBox::Yes);
        ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
        // The recorded text joins title, message and buttons with slashes. The ampersands are Qt's
        // marks for the keyboard shortcuts.
        EXPECT_EQ(cBoxes.m_aBoxes[0],
                  "Transfer Detail Warning / The source model does not appear to overlap the target model. For best "
                  "results they should align as closely as possible in the scene. Continue? / [&Yes][&No]");
        EXPECT_EQ(s.m_pTarget->LevelCount(), iAnswer == QMessageBox::Yes ? 2u : 1u);
        EXPECT_EQ(s.m_pNode->WorkingSourceLevel() != nullptr, iAnswer == QMessageBox::Yes);
    }
}

// The target has three levels with up to 64 faces, the source a single level with 4, so the
// question must come up. Yes exchanges the two and continues, No continues unchanged, and Cancel
// stops with nothing exchanged and no working level.
TEST(TransferPreprocess, ALessDetailedSourceAsksWhetherTheRolesAreReversed)
{
    for (const int iAnswer : {int(QMessageBox::Yes), int(QMessageBox::No), int(QMessageBox::Cancel)})
    {
        TransferScene s(Dome(2), 3, Dome(2), 1);
        // Two different texts make it visible that the swap exchanges the null texts along with
        // the geometries.
        s.m_pNode->m_pTarget.SetNullText(QStringLiteral("no target"));
        s.m_pNode->m_pSource.SetNullText(QStringLiteral("no source"));
        ScriptedBoxes cBoxes({iAnswer});
        EXPECT_EQ(s.m_pNode->Preprocess(), iAnswer != QMessageBox::Cancel) << iAnswer;
        ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
        EXPECT_NE(cBoxes.m_aBoxes[0].find("The source model appears to have less detail than the target model.\nAre "
                                          "they reversed?"),
                  std::string::npos);
        EXPECT_NE(cBoxes.m_aBoxes[0].find("[Yes, swap target and source then continue]"), std::string::npos);
        EXPECT_NE(cBoxes.m_aBoxes[0].find("[No, continue as specified]"), std::string::npos);
        const bool bSwapped = iAnswer == QMessageBox::Yes;
        EXPECT_EQ(s.m_pNode->m_pTarget.Value(), bSwapped ? s.m_pSource : s.m_pTarget);
        EXPECT_EQ(s.m_pNode->m_pSource.Value(), bSwapped ? s.m_pTarget : s.m_pSource);
        EXPECT_EQ(s.m_pNode->m_pTarget.NullText(), bSwapped ? QStringLiteral("no source") : QStringLiteral("no target"));
        if (bSwapped)
        {
            // After the swap the source attributes point at level 0 of the former target. Its
            // finest level still sets the goal of 64 faces, so the new target grows from one level
            // to three.
            EXPECT_EQ(s.m_pNode->m_iSourceLevel.Value(), 0);
            EXPECT_EQ(s.m_pNode->m_pSourceMesh.Value(), SceneFixture::Level(*s.m_pTarget, 0));
            EXPECT_EQ(s.m_pSource->LevelCount(), 3u) << "the new target is subdivided to the estimate";
        }
        if (iAnswer == QMessageBox::Cancel)
        {
            EXPECT_EQ(s.m_pNode->WorkingSourceLevel(), nullptr);
        }
    }
}

// MapSrcLevelToDstLevel returns the lowest target level with at least as many faces as the given
// source level, and hands that level's face count back through the pointer.
TEST(TransferPreprocess, TheTargetLevelEstimateCountsTheQuadsOfOneStep)
{
    const struct
    {
        const char *m_pName;
        PlainMesh m_cTarget;
        // Faces after one subdivision step: four for each quad, so 10 × 4 = 40, and one for each
        // corner of the pentagon, so 5. The checks below also use the value 40 to tell the two
        // rows apart.
        int m_iLevelOneFaces;
    } aCases[] = {{"10 quads", Grid(5, 2), 40}, {"one pentagon", Pentagon(), 5}};
    for (const auto &cCase : aCases)
    {
        TransferScene s(cCase.m_cTarget, 1, Grid(2, 2), 1);
        // Source level 0 has 4 faces: above 3 (the pentagon's stored triangles) it needs level 1.
        int iFaces = 0;
        const unsigned k = s.m_pNode->MapSrcLevelToDstLevel(0, &iFaces);
        // Ten quads already exceed the source's 4 faces, so level 0 is enough and 10 is reported.
        // The pentagon must not be counted as its 3 triangles times four, which would report 12
        // and not 5.
        EXPECT_EQ(k, cCase.m_iLevelOneFaces == 40 ? 0u : 1u) << cCase.m_pName;
        EXPECT_EQ(iFaces, cCase.m_iLevelOneFaces == 40 ? 10 : 5) << cCase.m_pName;
    }
    {
        TransferScene s(Grid(1, 1), 1, Grid(4, 4), 3); // 256 faces at level 2: 1, 4, 16, 64, 256
        int iFaces = 0;
        // The source's 16 quads become 64 and then 256 at level 2. The single target quad matches
        // that after four steps, and an equal count is enough.
        EXPECT_EQ(s.m_pNode->MapSrcLevelToDstLevel(2, &iFaces), 4u);
        EXPECT_EQ(iFaces, 256);
    }
    // A target without faces stays at zero however often it is subdivided, so no level could ever
    // reach the source's count. The call has to raise an error instead of searching on.
    PlainMesh cEmpty = Grid(1, 1);
    cEmpty.m_aFaces.clear();
    TransferScene e(cEmpty, 1, Grid(1, 1), 1);
    EXPECT_EQ(RaisedMessage([&] { e.m_pNode->MapSrcLevelToDstLevel(0); }),
              "Invalid target model specified for detail transfer");
}

TEST(TransferPreprocess, ChosenTargetLevelsFarAboveTheEstimateAreQuestioned)
{
    // Source level 2 has 64 faces: the 2 × 2 target reaches them at level 2 (4, 16, 64).
    const struct
    {
        // The attribute counts from one because 0 is the automatic choice: 4 stands for level 3,
        // which gives the target four levels.
        int m_iChoice;
        int m_iAnswer; // 0: no question expected
        bool m_bRuns;
        unsigned m_iLevels;
    } aCases[] = {
        {0, 0, true, 3},                                 // automatic: the estimate
        {4, 0, true, 4},                                 // level 3, one above the estimate
        {5, int(QMessageBox::Cancel), false, 1},         // level 4: asked, cancelled
        {5, int(QMessageBox::Ok), true, 5},              // level 4: asked, continued
    };
    for (const auto &cCase : aCases)
    {
        TransferScene s(Dome(2), 1, Dome(2), 3);
        s.m_pNode->m_iSubdivideTargetTo.SetValue(cCase.m_iChoice, Attribute::tfSilent);
        // Rows that expect no question get an empty queue, and the count of recorded boxes below
        // shows whether one was asked after all.
        ScriptedBoxes cBoxes(cCase.m_iAnswer ? std::deque<int>{cCase.m_iAnswer} : std::deque<int>{});
        EXPECT_EQ(s.m_pNode->Preprocess(), cCase.m_bRuns) << cCase.m_iChoice;
        EXPECT_EQ(cBoxes.m_aBoxes.size(), cCase.m_iAnswer ? 1u : 0u) << cCase.m_iChoice;
        if (cCase.m_iAnswer)
        {
            EXPECT_EQ(cBoxes.m_aBoxes[0], "Kalvex / You have chosen to subdivide this surface to Level 4. Kalvex "
                                          "estimates that level 2 would be sufficient. / [Continue with the selected "
                                          "level][Cancel]");
        }
        // A cancelled question must leave the target with its single level, so the question has to
        // come before the first subdivision.
        EXPECT_EQ(s.m_pTarget->LevelCount(), cCase.m_iLevels) << cCase.m_iChoice;
        if (cCase.m_bRuns)
        {
            EXPECT_EQ(s.m_pTarget->ActiveLevel(), s.m_pTarget->HighestLevel()) << cCase.m_iChoice;
        }
    }
}

TEST(TransferPreprocess, TheWalkReusesExistingLevelsAndSmoothsFromTheChosenLevel)
{
    // The target has levels 0 and 1 with level 0 active, and the source's finest level calls for
    // level 2. The walk therefore passes one existing level and has to build one.
    TransferScene s(Grid(2, 2), 2, Grid(2, 2), 3);
    ASSERT_TRUE(s.m_pTarget->ChangeActiveLevel(SceneFixture::Level(*s.m_pTarget, 0)));
    XSubdivisionLevel *pKept = SceneFixture::Level(*s.m_pTarget, 1);
    s.m_pNode->m_iSmoothAtLevel.SetValue(5, Attribute::tfSilent); // no level smooths
    ScriptedBoxes cBoxes; // flat grids: the overlap warning is answered with its default, Yes
    ASSERT_TRUE(s.m_pNode->Preprocess());
    ASSERT_EQ(s.m_pTarget->LevelCount(), 3u);
    // The address must be unchanged: building level 1 afresh would throw away whatever had been
    // sculpted on it.
    EXPECT_EQ(SceneFixture::Level(*s.m_pTarget, 1), pKept);
    EXPECT_EQ(s.m_pTarget->ActiveLevel(), SceneFixture::Level(*s.m_pTarget, 2));
    // Without smoothing the new level's vertices stay in the flat grid's plane and lattice.
    const SubdivisionLevel &cTop = *SceneFixture::Level(*s.m_pTarget, 2);
    for (unsigned i = 0; i < cTop.VertexCount(); ++i)
    {
        // At level 2 every x has to be a multiple of 0.25, so x times 4 is whole. Quarters are
        // exact in binary floating point, which is why the comparison needs no tolerance.
        const Vector &p = cTop.VertexPosition(i);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(std::fmod(p.x * 4.0f, 1.0f), 0.0f) << i;
    }
}

// There are three ways to the working level: a chosen source level is used itself, otherwise a
// quad base gives level 0, and a triangle base gives level 1 of a subdivided copy.
TEST(TransferPreprocess, TheWorkingLevelFollowsSourceLevelAndTheBaseFaces)
{
    {
        TransferScene s(Grid(2, 2), 1, Grid(2, 2), 3);
        s.m_pNode->m_iSourceLevel.SetValue(1, Attribute::tfSilent);
        ScriptedBoxes cBoxes;
        ASSERT_TRUE(s.m_pNode->Preprocess());
        EXPECT_EQ(s.m_pNode->WorkingSourceLevel(), SceneFixture::Level(*s.m_pSource, 1));
    }
    {
        TransferScene s(Grid(2, 2), 1, Grid(2, 2), 3);
        ScriptedBoxes cBoxes;
        ASSERT_TRUE(s.m_pNode->Preprocess());
        EXPECT_EQ(s.m_pNode->WorkingSourceLevel(), SceneFixture::Level(*s.m_pSource, 0)) << "quad bases";
        // Two geometries, source and target, show that no copy was made for a quad base.
        EXPECT_EQ(s.m_cScene.m_pScene->GeometryCount(), 2u);
    }
    // A triangle base is located on level 1 of a temporary copy, which the clean-up removes.
    TransferScene s(Grid(2, 2), 1, TriangleGrid(2, 2), 1);
    ScriptedBoxes cBoxes;
    ASSERT_TRUE(s.m_pNode->Preprocess());
    SubdivisionLevel *pWorking = s.m_pNode->WorkingSourceLevel();
    ASSERT_NE(pWorking, nullptr);
    EXPECT_EQ(pWorking->Index(), 1u);
    // The working level belongs to a third geometry and not to the source, so the source itself is
    // not subdivided. The copy's lowest level still has the 8 triangles of the 2 × 2 grid, and
    // only its level 1 consists of quads.
    Geometry *pCopy = pWorking->Geometry();
    EXPECT_NE(pCopy, s.m_pSource);
    EXPECT_EQ(s.m_cScene.m_pScene->GeometryCount(), 3u);
    EXPECT_EQ(pCopy->LowestLevel()->FaceCount(), 8u);
    EXPECT_EQ(pWorking->Type(), Topology::typeQuad);
    EXPECT_EQ(s.m_pNode->m_iSmoothAtLevel.Value(), 1) << "a one-level source smooths from level 1";
    ASSERT_NE(pWorking->ChildByClass(Picker::StaticClass(), 0u), nullptr) << "the locator's picker";
    // The copy goes away here, so pCopy and pWorking must not be used after this call.
    s.m_pNode->Finish();
    EXPECT_EQ(s.m_cScene.m_pScene->GeometryCount(), 2u);
    EXPECT_EQ(s.m_pNode->WorkingSourceLevel(), nullptr);
}

TEST(TransferPreprocess, SourceChangesAreAppliedAndTheSourceStaysAtItsLevel)
{
    TransferScene s(Grid(2, 2), 1, Grid(2, 2), 3);
    // The middle one of three levels is active, so a synchronization that ended on the lowest or
    // the highest level would be noticed. A null source gives false and raises no error.
    XSubdivisionLevel *pMiddle = SceneFixture::Level(*s.m_pSource, 1);
    ASSERT_TRUE(s.m_pSource->ChangeActiveLevel(pMiddle));
    ScriptedBoxes cBoxes;
    EXPECT_TRUE(s.m_pNode->SynchronizeSource(s.m_pSource));
    EXPECT_EQ(s.m_pSource->ActiveLevel(), pMiddle);
    EXPECT_FALSE(s.m_pNode->SynchronizeSource(nullptr));
}

// Every comparison is exact, so the smallest difference in a position or in a face corner makes
// the levels count as different.
TEST(TransferPreprocess, LevelsIdenticalComparesPositionsAndFacesExactly)
{
    {
        TransferScene s(Grid(2, 2), 1, Grid(2, 2), 1);
        EXPECT_TRUE(s.m_pNode->LevelsIdentical());
        SubdivisionLevel *pSource = s.m_pSource->LowestLevel();
        // The vertex lies at z = 0, where a float holds a step as small as 1e-6 without losing it.
        // Any usual tolerance would swallow the difference.
        pSource->SetVertexPosition(4, pSource->VertexPosition(4) + Vector(0.0f, 0.0f, 1e-6f));
        EXPECT_FALSE(s.m_pNode->LevelsIdentical()) << "one coordinate differs";
    }
    // A new scene is needed because the first one already differs in a position. Here one corner
    // of face 0 takes over its neighbour's vertex, so positions and counts stay equal and only the
    // face comparison can tell.
    TransferScene t(Grid(2, 2), 1, Grid(2, 2), 1);
    SubdivisionLevel *pOther = t.m_pSource->LowestLevel();
    pOther->SetQuadIndex(0, 0, pOther->QuadIndex(0, 1));
    EXPECT_FALSE(t.m_pNode->LevelsIdentical()) << "one corner differs";
    t.m_pNode->m_pTarget.SetValue(nullptr, Attribute::tfSilent);
    EXPECT_FALSE(t.m_pNode->LevelsIdentical());
}
