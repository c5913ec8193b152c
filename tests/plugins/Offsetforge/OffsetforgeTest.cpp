/*
 * Drives the Offsetforge node one stage at a time on small grids and compares the outcome with
 * values worked out by hand: attributes and registration first, then selection, copying, planar
 * coordinates, the hand-over to the extraction and the OBJ text. Stages are called directly with
 * the node's members set by the test, while other tests trigger the execute attribute and so go
 * through the stages in sequence. Results are read from the node's members, from the captured log
 * and from a count over the global node list. The working folder, the class template, the startup
 * options and the custom menu list are shared by the process, so tests that change them put them
 * back.
 */
#include "Offsetforge/ConstantTangentGenerator.h"
#include "OffsetforgeFixture.h"

#include "Kernel.h"
#include "MeshRenderer.h"
#include "Plugin.h"
#include "Template.h"
#include "foundation/StartupOptions.h"
#include "objectmodel/KernelState.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Live nodes of the class, counted over the node list.
template <class T>
int LiveCount()
{
    // The cast also accepts derived classes, so LiveCount<Geometry>() includes XGeometry nodes.
    // Nodes outside the scene count too, as long as they are in the node list.
    int n = 0;
    for (Node *p = Node::First(); p; p = p->Next())
        n += dynamic_cast<T *>(p) != nullptr;
    return n;
}

QString ReadText(const QString &sFile)
{
    // A file that can't be opened reads as an empty string, so a missing file shows up as a failed
    // text comparison.
    QFile cFile(sFile);
    return cFile.open(QIODevice::ReadOnly) ? QString::fromLatin1(cFile.readAll()) : QString();
}

Store<unsigned> Faces(std::initializer_list<unsigned> aFaces)
{
    Store<unsigned> a;
    for (unsigned f : aFaces)
        a.Add(f);
    return a;
}

std::vector<unsigned> Items(const Store<unsigned> &a)
{
    // Copied into a std::vector because gtest can compare and print one element by element.
    return std::vector<unsigned>(a.begin(), a.end());
}

/// The class template in a working folder of its own, as the application finds it.
struct TemplateFolder
{
    TemplateFolder() : m_sPrevious(QDir::currentPath())
    {
        // The folder must be entered before the next two lines, whose relative paths would
        // otherwise land in the previous working folder. m_sPrevious is already filled by then, as
        // the initialiser list runs before the body.
        QDir::setCurrent(m_cFolder.path());
        QDir().mkdir(QStringLiteral("Templates"));
        QFile::copy(QStringLiteral(KALVEX_OFFSETFORGE_TEMPLATE), QStringLiteral("Templates/Offsetforge.xml"));
        Offsetforge::StaticClass()->ClassTemplate()->Clear();
        Template::SetFolderSettled(true);
    }
    ~TemplateFolder()
    {
        Template::SetFolderSettled(false);
        Offsetforge::StaticClass()->ClassTemplate()->Clear();
        // The body of a destructor runs before its members are destroyed, so the process has left
        // the temporary folder by the time m_cFolder deletes it.
        QDir::setCurrent(m_sPrevious);
    }
    QTemporaryDir m_cFolder;
    QString m_sPrevious;
};

TEST(Offsetforge, AttributesInCreationOrderWithTheTemplateValues)
{
    // Must stand before the node: the node takes its values from the template while it is
    // constructed. It also outlives the node, since locals are destroyed in reverse order.
    TemplateFolder cTemplates;
    Offsetforge cNode;
    QStringList aIDs;
    // Indices run against creation order, hence the countdown. With the 13 IDs below and THIS the
    // count is 14, so i goes from 12 (targetfilename) to 0 (constantangent). The counter is signed
    // because an unsigned one would never fall below 0 and end the loop.
    for (int i = int(cNode.AttributeCount()) - 2; i >= 0; --i) // the last index is THIS
        aIDs << cNode.AttributeByIndex(i)->ID();
    EXPECT_EQ(aIDs.join(QLatin1Char(' ')),
              QStringLiteral("targetfilename resolution strength volumefactor lockweight edgeweight steps weighttype "
                             "lock execute reset plateonly constantangent"));
    // The value is an index into the five entries, not a size in pixels; the full run test picks
    // index 0 and gets a map of 256 by 256.
    EXPECT_EQ(cNode.m_iResolution.Value(), 2);
    EXPECT_EQ(cNode.m_iResolution.ItemCount(), 5u);
    EXPECT_FLOAT_EQ(cNode.m_fStrength.Value(), 0.5f);
    EXPECT_EQ(cNode.m_iSteps.Value(), 50);
    EXPECT_EQ(cNode.m_iWeightType.Value(), 0);
    EXPECT_EQ(cNode.m_iWeightType.ItemCount(), 4u);
    EXPECT_EQ(cNode.m_iLock.Value(), 1);
    EXPECT_FLOAT_EQ(cNode.m_fEdgeWeight.Max(), 1.0f);
    EXPECT_TRUE(cNode.m_sTargetFileName.Value().isEmpty());
    EXPECT_TRUE(cNode.m_bConstantTangent.Value());
    EXPECT_EQ(cNode.m_bConstantTangent.Name(), QStringLiteral("Constant Tangent:"));
    EXPECT_EQ(cNode.m_bConstantTangent.Category(), QStringLiteral("Advanced"));
}

TEST(Offsetforge, RegistrationAndTheTestModeMenuEntry)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Offsetforge"));
    ASSERT_EQ(pClass, Offsetforge::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Offsetforge"));
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());
    const Plugin *pRecord = nullptr;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QStringLiteral("Offsetforge"))
            pRecord = &cPlugin;
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_sDescription, QStringLiteral("Strong smooth operation on meshes"));
    EXPECT_EQ(pRecord->m_sAuthor, QStringLiteral("Orvantis"));
    EXPECT_EQ(pRecord->m_pInitialize, &Offsetforge::Initializer);

    ServiceFixture cServices;
    // The menu list is global and may already hold entries, so the checks compare with this count
    // instead of with zero.
    const unsigned iBefore = detail::s_aCustomMenuItems.ItemCount();
    Offsetforge::Initializer();
    EXPECT_EQ(detail::s_aCustomMenuItems.ItemCount(), iBefore) << "nothing outside test mode";
    const detail::StartupOptions cPrevious = detail::CurrentStartupOptions();
    detail::StartupOptions cTest = cPrevious;
    cTest.testMode = true;
    detail::SetStartupOptions(cTest);
    Offsetforge::Initializer();
    // Restored before the assertion below, because a failing ASSERT returns from the test at once
    // and would leave test mode on for the tests after it.
    detail::SetStartupOptions(cPrevious);
    ASSERT_EQ(detail::s_aCustomMenuItems.ItemCount(), iBefore + 1);
    // Taken by value, since the next line cuts the list back to its old length and a reference to
    // the entry would no longer be valid.
    const CustomMenuItem cItem = detail::s_aCustomMenuItems.LastItem();
    detail::s_aCustomMenuItems.SetItemCount(iBefore);
    EXPECT_EQ(cItem.m_sText, QStringLiteral("Convert selection to VDM"));
    EXPECT_EQ(cItem.m_sWhatsThis, QStringLiteral("Convert selection to VDM"));
    EXPECT_TRUE(cItem.m_sSubMenuTitle.isEmpty());
    EXPECT_EQ(cItem.m_iPosition, -1);
    EXPECT_EQ(cItem.m_iSubMenuPosition, -1);
    EXPECT_FALSE(cItem.m_bSeparator);
    ASSERT_NE(cItem.m_pCallback, nullptr);
    cItem.m_pCallback();
    ASSERT_EQ(cServices.m_cInterface.m_aShownProperties.size(), 1u);
    // The callback creates the node and the recording interface keeps just a plain pointer to it,
    // so the test takes ownership here and frees it.
    std::unique_ptr<Node> pShown(cServices.m_cInterface.m_aShownProperties[0]);
    EXPECT_NE(dynamic_cast<Offsetforge *>(pShown.get()), nullptr);
}

TEST(Offsetforge, OnlyItsOwnExecuteRunsAndAnEmptySelectionIsRefused)
{
    OffsetforgeFixture f;
    f.AddGeometry(Grid(2, 2));
    Offsetforge cOther;
    // Each of these three calls breaks one condition: the right kind of attribute and event but on
    // another node, the node's own execute with a different event, and the right event on a
    // different attribute.
    f.m_cNode.OnNodeEvent(cOther.m_eExecute, etValueChanged);
    f.m_cNode.OnNodeEvent(f.m_cNode.m_eExecute, etContentChanged);
    f.m_cNode.OnNodeEvent(f.m_cNode.m_iSteps, etValueChanged);
    EXPECT_EQ(f.m_cNode.m_pLowestLevel, nullptr) << "nothing ran";
    ExpectError([&] { f.m_cNode.m_eExecute.Trigger(); }, QStringLiteral("Invalid selection for this operation"),
                "Offsetforge::OnNodeEvent", "plugins/Offsetforge/Offsetforge");
    EXPECT_EQ(f.m_pScene->GeometryCount(), 1u);
}

TEST(Offsetforge, ASelectionOnTrianglesIsRefused)
{
    OffsetforgeFixture f;
    // One face is selected, so the refusal comes from the mesh having triangles and not from an
    // empty selection.
    f.AddGeometry(TwoTriangles())->GetLowestLevel()->SetFaceSelected(1, true, false, false);
    ExpectError([&] { f.m_cNode.m_eExecute.Trigger(); }, QStringLiteral("Invalid selection for this operation"));
}

TEST(Offsetforge, GatherSelectionTakesTheFirstGeometryAndWholeBaseFaces)
{
    OffsetforgeFixture f;
    XGeometry *pPlain = f.AddGeometry(Grid(2, 2), 3);
    XGeometry *pChosen = f.AddGeometry(Grid(2, 2), 3);
    XGeometry *pLater = f.AddGeometry(Grid(2, 2), 3);
    (void)pPlain;
    // Active level 1: face 5 belongs to base face 1 (k = 4); the top level (n = 16) gives
    // all sixteen faces of base face 1.
    pChosen->SetActiveLevel(SceneFixture::Level(*pChosen, 1));
    // Each subdivision splits a face into four, with the children numbered together: 5 / 4 = 1
    // gives the base face, and 1 * 16 to 1 * 16 + 15 are its faces on level 2. The third geometry
    // has a selection as well, which must be ignored because this one comes first.
    SceneFixture::Level(*pChosen, 1)->SetFaceSelected(5, true, false, false);
    SceneFixture::Level(*pLater, 2)->SetFaceSelected(0, true, false, false);
    f.m_cNode.GatherSelection();
    EXPECT_EQ(f.m_cNode.m_pLowestLevel, pChosen->GetLowestLevel());
    EXPECT_EQ(f.m_cNode.m_pHighestLevel, SceneFixture::Level(*pChosen, 2));
    EXPECT_EQ(Items(f.m_cNode.m_aBaseFaces), std::vector<unsigned>{1});
    std::vector<unsigned> aTop;
    for (unsigned j = 16; j < 32; ++j)
        aTop.push_back(j);
    EXPECT_EQ(Items(f.m_cNode.m_aTopFaces), aTop);

    // Active level equal to the lowest: exactly its selected faces (k = 1).
    pChosen->SetActiveLevel(pChosen->GetLowestLevel());
    pChosen->GetLowestLevel()->SetFaceSelected(0, true, false, false);
    pChosen->GetLowestLevel()->SetFaceSelected(3, true, false, false);
    // Selection is read from the active level: base face 1, reached through level 1 a moment ago,
    // is absent now. The lists are also built afresh, as leftovers from the first call would show
    // in both checks.
    f.m_cNode.GatherSelection();
    EXPECT_EQ(Items(f.m_cNode.m_aBaseFaces), (std::vector<unsigned>{0, 3}));
    // Two base faces with sixteen top faces each.
    EXPECT_EQ(f.m_cNode.m_aTopFaces.ItemCount(), 32u);
}

TEST(Offsetforge, ExtractFacesCopiesTheFacesIntoAGeometryOfItsOwn)
{
    OffsetforgeFixture f;
    // Grid(3, 3): face 2 has corners 2, 3, 7, 6 and face 5 has 6, 7, 11, 10; they share 6–7.
    const XSubdivisionLevel &cGrid = *f.AddGeometry(Grid(3, 3))->GetLowestLevel();
    // Vertices are numbered by first use in the order the faces are given. Face 5 comes first, so
    // 6, 7, 11, 10 become 0 to 3; face 2 then adds 2 and 3 as 4 and 5 and reuses 1 and 0 for 7 and
    // 6. That makes six vertices instead of eight, and the faces {0, 1, 2, 3} and {4, 5, 1, 0}.
    SubdivisionLevel *pCopy = Offsetforge::ExtractFaces(cGrid, Faces({5, 2}));
    ASSERT_NE(pCopy, nullptr);
    // The copy stays out of the scene, so nobody else frees it; the caller owns it through its
    // geometry.
    std::unique_ptr<Geometry> pOwner(pCopy->Geometry());
    ASSERT_NE(pOwner, nullptr);
    EXPECT_EQ(f.m_pScene->GeometryCount(), 1u);
    ASSERT_EQ(pCopy->VertexCount(), 6u);
    ASSERT_EQ(pCopy->FaceCount(), 2u);
    const unsigned aOriginal[6] = {6, 7, 11, 10, 2, 3};
    for (unsigned j = 0; j < 6; ++j)
        EXPECT_EQ(pCopy->VertexPosition(j), cGrid.VertexPosition(aOriginal[j])) << j;
    const unsigned aCorners[2][4] = {{0, 1, 2, 3}, {4, 5, 1, 0}};
    for (unsigned i = 0; i < 2; ++i)
        for (unsigned c = 0; c < 4; ++c)
            EXPECT_EQ(pCopy->QuadIndex(i, c), aCorners[i][c]);
    // Side 0 runs between corners 0 and 1, the old edge 6–7 that both faces share. Side 1 is the
    // old edge 7–11 on the rim of the grid, with no neighbour. Had the shared vertices been
    // doubled, side 0 would be open too.
    EXPECT_TRUE(pCopy->HasAdjacentQuad(0, 0));
    EXPECT_FALSE(pCopy->HasAdjacentQuad(0, 1));
}

TEST(Offsetforge, PlanarCoordinatesSpanThePlate)
{
    OffsetforgeFixture f;
    Mesh &cPlate = *f.AddGeometry(Grid(2, 1))->GetLowestLevel(); // x 0…2, y 0…1, z 0
    f.m_cNode.ProjectPlanarUVs(cPlate);
    ASSERT_TRUE(cPlate.HasTC());
    ASSERT_EQ(cPlate.TCCount(), 6u);
    EXPECT_EQ(cPlate.VertexTC(0), TC(0.0f, 0.0f));
    // The coordinate is the position divided by the extent: vertex 1 lies at x = 1 on a plate 2
    // wide, so u = 0.5.
    EXPECT_EQ(cPlate.VertexTC(1), TC(0.5f, 0.0f));
    EXPECT_EQ(cPlate.VertexTC(5), TC(1.0f, 1.0f));
    // There is one coordinate per vertex, so faces use the same index for both.
    EXPECT_EQ(cPlate.QuadTCI(1, 2), cPlate.QuadIndex(1, 2));
    // The frame vectors keep the plate's full extent and are not normalised; their lengths 2 and 1
    // are what later turns map values back into distances.
    EXPECT_EQ(f.m_cNode.m_vTangent, Vector(2, 0, 0));
    EXPECT_EQ(f.m_cNode.m_vBinormal, Vector(0, 1, 0));

    // A plate facing along y gets a frame all the same.
    PlainMesh cStanding = Grid(2, 1);
    for (Vector &p : cStanding.m_aPositions)
        p = Vector(p.x, 0.0f, p.y);
    Mesh &cUpright = *f.AddGeometry(cStanding)->GetLowestLevel();
    f.m_cNode.ProjectPlanarUVs(cUpright);
    // The product of the lengths is the plate's 2 × 1 whichever of its sides becomes the tangent,
    // so the check doesn't fix the choice of axes.
    EXPECT_FLOAT_EQ(f.m_cNode.m_vTangent.Length() * f.m_cNode.m_vBinormal.Length(), 2.0f);
    const TC cSpan = cUpright.VertexTC(5) - cUpright.VertexTC(0);
    // Each difference is at most 1 in size, so a sum of 2 means both are 1, whatever way the
    // layout is turned or mirrored.
    EXPECT_EQ(std::fabs(cSpan.u) + std::fabs(cSpan.v), 2.0f) << "opposite corners of the layout";

    // A plate without extent is refused before any coordinate is written.
    PlainMesh cLine = Grid(2, 1);
    for (Vector &p : cLine.m_aPositions)
        p = Vector(p.x, 0.0f, 0.0f);
    Mesh &cFlat = *f.AddGeometry(cLine)->GetLowestLevel();
    EXPECT_TRUE(RaisedGeneralError([&] { f.m_cNode.ProjectPlanarUVs(cFlat); }));
    EXPECT_FALSE(cFlat.HasTC());
}

TEST(Offsetforge, RunExtractionHandsThePlateToTheExtraction)
{
    OffsetforgeFixture f;
    XSubdivisionLevel &cGrid = *f.AddGeometry(Grid(2, 2))->GetLowestLevel();
    // RunExtraction is called alone, so the test supplies what the earlier stages would have left
    // in the node: both levels and the frame.
    f.m_cNode.m_pTarget = &cGrid;
    f.m_cNode.m_pSource = SceneFixture::Level(*f.AddGeometry(Grid(1, 1)), 0);
    f.m_cNode.m_vTangent = Vector(2, 0, 0);
    f.m_cNode.m_vBinormal = Vector(0, 1.5f, 0);
    f.m_cNode.m_iResolution.SetValue(2, Attribute::tfSilent);
    f.m_cNode.m_sTargetFileName.SetValue(QStringLiteral("/maps/patch.tif"), Attribute::tfSilent);
    LogCapture cLog;
    for (const bool bConstant : {true, false})
    {
        SCOPED_TRACE(bConstant);
        // Without this the frame lines logged in the first pass would still be found in the
        // second, where they must be absent.
        cLog.Clear();
        f.m_cNode.m_bConstantTangent.SetValue(bConstant, Attribute::tfSilent);
        // The run's outcome on this plate is not judged here, only what it was handed.
        try
        {
            f.m_cNode.RunExtraction();
        }
        catch (Error *pError)
        {
            // Errors are thrown as pointers, so the handler has to dispose of them itself.
            pError->Discard();
        }
        const QString sLog = cLog.Text();
        EXPECT_EQ(sLog.contains(QStringLiteral("tangent: 2, 0, 0\nbinormal: 0, 1.5, 0\n")), bConstant) << qPrintable(sLog);
        EXPECT_TRUE(sLog.contains(QStringLiteral("Starting texture extraction with the following parameters:\n")));
        // The target and source entries show their levels' names.
        EXPECT_TRUE(sLog.contains(QStringLiteral(": %1\n").arg(cGrid.Name())));
        EXPECT_TRUE(sLog.contains(QStringLiteral(": %1\n").arg(f.m_cNode.m_pSource->Name())));
        EXPECT_TRUE(sLog.contains(QStringLiteral("lowlimitsurface: true\n")));
        EXPECT_TRUE(sLog.contains(QStringLiteral("highlimitsurface: false\n")));
        // Checked after both outcomes: the generator must be gone even when the extraction ended
        // by throwing.
        EXPECT_EQ(LiveCount<ConstantTangentGenerator>(), 0) << "freed with the extraction";
    }
}

TEST(Offsetforge, FullRunSubdividesBothCopiesAndFreesThem)
{
    OffsetforgeFixture f;
    XGeometry *pGeometry = f.AddGeometry(Grid(4, 4), 3);
    // One face on the top level selects its base face 5 and all its sixteen top faces.
    pGeometry->SetActiveLevel(SceneFixture::Level(*pGeometry, 2));
    // Face 83 on the top level, and 83 / 16 = 5.
    SceneFixture::Level(*pGeometry, 2)->SetFaceSelected(5 * 16 + 3, true, false, false);
    f.Smoothing(2, 0, 0.5f, 1);
    // Counted before the run because the working copies are kept out of the scene: GeometryCount()
    // alone would miss a copy that was not freed.
    const int iGeometries = LiveCount<Geometry>();
    LogCapture cLog;
    // Whether the extraction itself succeeds on these copies is not judged here.
    try
    {
        f.m_cNode.m_eExecute.Trigger();
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    const QString sLog = cLog.Text();
    EXPECT_TRUE(sLog.contains(QStringLiteral("Starting texture extraction with the following parameters:\n")))
        << qPrintable(sLog);
    EXPECT_TRUE(sLog.contains(QStringLiteral("lowlimitsurface: true\n"))) << qPrintable(sLog);
    EXPECT_EQ(f.m_pScene->GeometryCount(), 1u);
    EXPECT_EQ(LiveCount<Geometry>(), iGeometries);
    // The copy it pointed to has been freed, so a pointer left here would dangle.
    EXPECT_EQ(f.m_cNode.m_pTarget, nullptr);
    EXPECT_FALSE(QFile::exists(QStringLiteral("source.obj")));
}

TEST(Offsetforge, WriteOBJWritesVerticesCoordinatesAndQuads)
{
    OffsetforgeFixture f;
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("plate.obj"));
    Mesh &cQuad = *f.AddGeometry(Grid(1, 1))->GetLowestLevel();
    Offsetforge::WriteOBJ(cQuad, sFile);
    // OBJ indices start at 1. The grid numbers its vertices row by row while a face goes around
    // its corners, so corners 0, 1, 3, 2 are written as 1 2 4 3.
    EXPECT_EQ(ReadText(sFile), QStringLiteral("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 4 3\n"));
    f.m_cNode.ProjectPlanarUVs(cQuad);
    Offsetforge::WriteOBJ(cQuad, sFile);
    EXPECT_EQ(ReadText(sFile), QStringLiteral("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                                              "vt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\nf 1/1 2/2 4/4 3/3\n"));
    Offsetforge::WriteOBJ(*f.AddGeometry(TwoTriangles())->GetLowestLevel(), sFile);
    // The same file is written a third time with shorter text, so this also shows that old content
    // is replaced and not appended to.
    EXPECT_EQ(ReadText(sFile), QStringLiteral("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0.5\n")) << "no face lines";
}

/// A renderer child of a level that records the corners it is told about.
class RecordingRenderer : public MeshRenderer
{
public:
    // Kept in call order, since the test looks notices up by position.
    void OnVertexPositionChange(unsigned iVertex, unsigned iFace) override { m_aNotices.push_back({iVertex, iFace}); }
    std::vector<std::pair<unsigned, unsigned>> m_aNotices;
};

TEST(Offsetforge, PlateOnlySmoothsTheOnlyGeometryInPlace)
{
    OffsetforgeFixture f;
    XGeometry *pGeometry = f.AddGeometry(Tent());
    XSubdivisionLevel &cLevel = *pGeometry->GetLowestLevel();
    auto *pRenderer = new RecordingRenderer();
    cLevel.AddChild(pRenderer);
    f.Smoothing(1, 0, 1.0f, 1);
    f.m_cNode.m_bPlateOnly.SetValue(true, Attribute::tfSilent);
    f.m_cNode.m_eExecute.Trigger();
    // The neighbours of vertex 4 lie evenly around it at z = 0, so their average is (1, 1, 0); one
    // step at strength 1 moves the vertex all the way there.
    EXPECT_EQ(cLevel.VertexPosition(4), Vector(1, 1, 0));
    EXPECT_EQ(pRenderer->m_aNotices.size(), 16u) << "4 faces × 4 corners";
    // Notices go face by face with four corners each, so number 5 is face 5 / 4 = 1, corner 5 % 4
    // = 1. A vertex shared by several faces is reported once for each, as the renderer is told
    // about corners.
    EXPECT_EQ(pRenderer->m_aNotices[5], std::make_pair(cLevel.QuadIndex(1, 1), 1u));

    // With two geometries nothing changes.
    cLevel.SetVertexPosition(4, Vector(1, 1, 1));
    f.AddGeometry(Grid(1, 1));
    // Not guarded against errors: nothing is selected, yet in this mode the run must return
    // quietly instead of refusing the selection.
    f.m_cNode.m_eExecute.Trigger();
    EXPECT_EQ(cLevel.VertexPosition(4), Vector(1, 1, 1));
}

} // namespace
