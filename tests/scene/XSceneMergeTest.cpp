/*
 * Calls XScene::MergeScene on two scenes built in memory and checks which nodes move over, which
 * are updated in place and which stay behind. The target is the fixture's scene, and the third
 * argument of LoadData selects updating by name: 1 for geometries, 2 for cameras, 0 for adding
 * only. Doubles of the transfer and replacement operations are registered as classes, through
 * which the merge comes to create them, and they note their calls in static fields that a test
 * must reset first. The last test works on CopyLevelPositions alone, which copies positions
 * between two levels.
 */
#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "LayerContainer.h"
#include "Material.h"
#include "ReplaceGeometryOperation.h"
#include "TexturePool.h"
#include "TransferDetailOperation.h"
#include "TransformationPalette.h"
#include "foundation/XTransformation.h"
#include "gui/GuiApplication.h"
#include "mesh/LayerLevel.h"
#include "mesh/LayeredGeometry.h"
#include "mesh/XGeometry.h"
#include "render/DirectionalLight.h"
#include "render/PointLight.h"
#include "render/XCamera.h"
#include "scene/SceneLoadSupport.h"
#include "scene/SelectionSet.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include <QtWidgets/QDialog>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A paint layer that is also a texture pool, as paint layers are; records what the merge
/// asks of its tiles.
class PoolLayer : public Layer, public TexturePool
{
public:
    // Answers with the base's class, so code that goes by the runtime class takes this for an
    // ordinary layer.
    const ClassDesc *RuntimeClass() const override { return Layer::StaticClass(); }
    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    // At most one child and no sibling, so a walk over these layers goes straight down.
    Layer *Children() const override { return m_pChild; }
    Layer *Next() const override { return nullptr; }
    void SetLocation(unsigned iLocation) override { m_iLocation = iLocation; }
    // Counts the calls instead of setting a flag, so a layer that is visited twice shows up as 2.
    void SetTilesDirty() override { ++m_iDirtyMarks; }

    // Not owned; the test keeps both layers alive.
    Layer *m_pChild = nullptr;
    unsigned m_iLocation = 0;
    int m_iDirtyMarks = 0;
};

/// A layer stack that is the material's texture.
class PoolStack : public LayerContainer, public TexturePool
{
public:
    const ClassDesc *RuntimeClass() const override { return LayerContainer::StaticClass(); }
    void SetName(const QString &sName) override { TreeNode::SetName(sName); }
    void Serialize(Stream &cStream) override { LayerContainer::Serialize(cStream); }
    unsigned LayerCount() const override { return 1; }
    // The type needs its namespace because this method has the same name and hides it inside the
    // class. Only index 0 has a layer, in line with LayerCount.
    kalvex::Layer *Layer(unsigned iIndex) const override { return iIndex == 0 ? m_pLayer : nullptr; }

    kalvex::Layer *m_pLayer = nullptr;
};

// Gives the merge a path from a material through its only texture, the stack, down to the layer
// and the layer's child.
class PoolMaterial : public Material
{
public:
    unsigned TextureCount() const override { return 1; }
    TexturePool *Texture(unsigned iIndex) const override { return iIndex == 0 ? m_pStack : nullptr; }
    // Not owned. Whoever ends the stack's life has to delete the material first or reset this
    // pointer.
    PoolStack *m_pStack = nullptr;
};

/// The node of the per-face painting plug-in that the merge asks for a layout check.
class Ptexcanvas : public virtual Node
{
    KALVEX_DECLARE_CLASS(Ptexcanvas)
public:
    // The merge knows nothing of this class, so it can reach the value only by the attribute's
    // name; the string is part of the agreement.
    AttributeInstance<bool> m_bCheck{this, QStringLiteral("CheckPtexUVLayout")};
};

/// What the transfer doubles were asked, and what they answer.
struct TransferScript
{
    // The fields are static because the merge creates the doubles itself and a test never holds
    // one. They keep their values from one test or case to the next, so set or clear them before
    // each merge.
    static inline bool s_bAccept = true;
    static inline QString s_sFailFor; ///< the merged geometry whose transfer raises
    static inline std::vector<std::string> s_aCalls;
    // Gets one entry for each transfer that succeeds, in the order of the calls.
    static inline std::vector<float> s_aDistances;
};

class TransferDouble : public TransferDetailOperation
{
    KALVEX_DECLARE_CLASS(TransferDouble)
public:
    void SetSourceGeometry(Geometry *pGeometry) override { m_pSource = pGeometry; }
    void SetTargetGeometry(Geometry *pGeometry) override { m_pTarget = pGeometry; }
    void SetSearchDistance(float f) override { m_fDistance = f; }
    float SearchDistance() const override { return m_fDistance; }
    // The five switches share one array, and each setter and getter pair must use the same index.
    void SetTransferOntoNewLayer(bool b) override { m_aFlags[0] = b; }
    bool TransferOntoNewLayer() const override { return m_aFlags[0]; }
    void SetTransferSculptLayers(bool b) override { m_aFlags[1] = b; }
    bool TransferSculptLayers() const override { return m_aFlags[1]; }
    void SetTransferJointWeights(bool b) override { m_aFlags[2] = b; }
    bool TransferJointWeights() const override { return m_aFlags[2]; }
    void SetSelectDirtyRegions(bool b) override { m_aFlags[3] = b; }
    bool SelectDirtyRegions() const override { return m_aFlags[3]; }
    void SetTestBothSides(bool b) override { m_aFlags[4] = b; }
    bool TestBothSides() const override { return m_aFlags[4]; }
    void SetSearchMethod(int i) override { m_iMethod = i; }
    int SearchMethod() const override { return m_iMethod; }
    void SetTargetSubdivisionLevel(int i) override { m_iLevel = i; }
    int TargetSubdivisionLevel() const override { return m_iLevel; }
    /// The dialog answers as scripted; the user's settings are set as it is made.
    QWidget *CreatePropertiesWindow(QWidget *, bool) override
    {
        // Comes before the dialog is made, since Qt widgets need an application object to exist.
        GuiApplication();
        TransferScript::s_aCalls.push_back("dialog");
        // Differs from the initial 0, so a later transfer that reports 2.5 must have been given
        // the settings of the instance that showed the dialog.
        m_fDistance = 2.5f;
        m_iMethod = 3;
        // Made without a parent, so Qt does not delete it along with another widget; that is left
        // to the code that receives it.
        auto *pDialog = new QDialog();
        pDialog->setResult(TransferScript::s_bAccept ? QDialog::Accepted : QDialog::Rejected);
        return pDialog;
    }
    bool ExecuteAndInvert() override
    {
        // Raised before anything is noted, so a failed transfer leaves neither a call nor a
        // distance. The name compared is the one that the merged geometry has by now, such as
        // "A1".
        if (m_pTarget->Name() == TransferScript::s_sFailFor)
            throw new Error(QStringLiteral("no detail"), Error::ecGeneral, "TransferDouble", __FILE__, __LINE__);
        // The source is the geometry already in the scene and the target is the merged one:
        // "transfer A > A1" carries detail from the old to the new.
        TransferScript::s_aCalls.push_back(("transfer " + m_pSource->Name() + " > " + m_pTarget->Name()).toStdString());
        TransferScript::s_aDistances.push_back(m_fDistance);
        return true;
    }

    Geometry *m_pSource = nullptr;
    Geometry *m_pTarget = nullptr;
    float m_fDistance = 0.0f;
    bool m_aFlags[5] = {};
    int m_iMethod = 0;
    int m_iLevel = 0;
};

class ReplaceDouble : public ReplaceGeometryOperation
{
    KALVEX_DECLARE_CLASS(ReplaceDouble)
public:
    void SetGeometries(Geometry *pExisting, Geometry *pNew) override
    {
        m_pExisting = pExisting;
        m_pNew = pNew;
    }
    bool ExecuteAndInvert() override
    {
        // Only notes the pair and replaces nothing, so both geometries remain in the scene after
        // an accepted merge.
        TransferScript::s_aCalls.push_back(("replace " + m_pExisting->Name() + " by " + m_pNew->Name()).toStdString());
        return true;
    }
    Geometry *m_pExisting = nullptr;
    Geometry *m_pNew = nullptr;
};

// Moves the cube along x and keeps its faces, which gives a mesh of the same topology with other
// positions.
PlainMesh MovedCube(float fOffset)
{
    PlainMesh m = Cube();
    for (Vector &cPosition : m.m_aPositions)
        cPosition = Vector(cPosition.x + fOffset, cPosition.y, cPosition.z);
    return m;
}

// The names come in list order, so a comparison with the result checks the order as well.
std::vector<QString> GeometryNames(const XScene &cScene)
{
    std::vector<QString> aNames;
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
        aNames.push_back(cScene.Geometry(i)->Name());
    return aNames;
}

} // namespace

ClassDesc Ptexcanvas::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Ptexcanvas"),
                                 QStringLiteral("Ptexcanvas"), &Ptexcanvas::CreateInstances, 0, 0);
// Registered below the real operation's class. The merge has no other way to the double, since no
// test hands it one.
ClassDesc TransferDouble::s_cMyClass(TransferDetailOperation::StaticClass(), TransferDetailOperation::StaticClass(),
                                     QStringLiteral("TransferDouble"), QStringLiteral("TransferDouble"),
                                     &TransferDouble::CreateInstances, 0, 0);
ClassDesc ReplaceDouble::s_cMyClass(ReplaceGeometryOperation::StaticClass(), ReplaceGeometryOperation::StaticClass(),
                                    QStringLiteral("ReplaceDouble"), QStringLiteral("ReplaceDouble"),
                                    &ReplaceDouble::CreateInstances, 0, 0);

TEST(XSceneMerge, LightsMaterialsCurvesSetsAndPalettesMoveOver)
{
    CurrentSceneFixture f;
    XScene &cTarget = f.Scene();
    // Takes the name first, so that the file's material of the same name has to be renamed.
    auto *pSkin = new Material();
    pSkin->SetName(QStringLiteral("Skin"));
    cTarget.AddChild(pSkin, false);

    std::unique_ptr<XScene> pSource(new XScene());
    XScene &cSource = *pSource;
    // Remembers the transformations in the order of adding. They are what hangs under the scene,
    // so they show that the lights moved over with their places and in the same order.
    std::vector<kalvex::Transformation *> aLightPlaces;
    for (Light *pLight : std::initializer_list<Light *>{new DirectionalLight(), new PointLight(), new DirectionalLight()})
    {
        cSource.AddLight(pLight);
        aLightPlaces.push_back(pLight->Transformation());
    }
    // These pools are locals and end before the fixture's scene does. The material that points to
    // them moves into that scene, so it has to be taken out and deleted at the end of the test.
    PoolLayer cChild;
    PoolLayer cLayer;
    cLayer.m_pChild = &cChild;
    PoolStack cStack;
    cStack.m_pLayer = &cLayer;
    auto *pFileSkin = new PoolMaterial();
    pFileSkin->m_pStack = &cStack;
    pFileSkin->SetName(QStringLiteral("Skin"));
    cSource.AddChild(pFileSkin, false);
    auto *pFirstCurve = new NURBSCurve();
    auto *pSecondCurve = new NURBSCurve();
    cSource.AddCurve(pFirstCurve, nullptr);
    cSource.AddCurve(pSecondCurve, nullptr);
    auto *pSet = new kalvex::SelectionSet();
    cSource.AddChild(pSet, false);
    // Of the two bare transformations only this one holds a palette, and so only this one may
    // move. The plain one has to stay in the source.
    auto *pPosed = new XTransformation();
    pPosed->AddChild(new TransformationPalette(), false);
    cSource.AddChild(pPosed, false);
    auto *pPlain = new XTransformation();
    cSource.AddChild(pPlain, false);
    Scene::LoadData cData(true, -1, 0);
    XScene::MergeScene(cTarget, cSource, cData);

    ASSERT_EQ(cTarget.LightCount(), 3u);
    EXPECT_EQ(cSource.LightCount(), 3u); // counters of the source are not touched
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_EQ(cTarget.Light(i)->Transformation(), aLightPlaces[i]);
        EXPECT_EQ(aLightPlaces[i]->Parent(), &cTarget);
    }
    EXPECT_EQ(pFileSkin->Parent(), &cTarget);
    // A source without a file name gives no prefix to a clashing name.
    EXPECT_EQ(pFileSkin->Name(), QStringLiteral("Skin 2"));
    // The layer and its child get the same location and one dirty mark each, so the merge walks
    // down through Children() and visits every layer once.
    EXPECT_EQ(cLayer.m_iLocation, 2u);
    EXPECT_EQ(cChild.m_iLocation, 2u);
    EXPECT_EQ(cLayer.m_iDirtyMarks, 1);
    EXPECT_EQ(cChild.m_iDirtyMarks, 1);
    EXPECT_EQ(cTarget.CurveCount(), 2u);
    // A curve hangs under a transformation of its own, so the scene is its grandparent.
    EXPECT_EQ(pFirstCurve->Parent()->Parent(), &cTarget);
    EXPECT_EQ(pSecondCurve->Parent()->Parent(), &cTarget);
    EXPECT_EQ(pSet->Parent(), &cTarget);
    EXPECT_EQ(pPosed->Parent(), &cTarget);
    EXPECT_EQ(pPlain->Parent(), &cSource);
    // The material's texture is the test's.
    cTarget.RemoveChild(pFileSkin);
    delete pFileSkin;
}

TEST(XSceneMerge, UnmatchedGeometriesAreAddedAndReported)
{
    CurrentSceneFixture f;
    std::unique_ptr<XScene> pSource(new XScene());
    XGeometry *pA = AddNamedGeometry(*pSource, Cube(), QStringLiteral("A"));
    XGeometry *pB = AddNamedGeometry(*pSource, Cube(), QStringLiteral("B"));
    kalvex::Transformation *pPlace = pA->Transformation();
    // Updating is on, but the target is empty and no name can match. Each geometry is then
    // reported and added instead of being dropped.
    Scene::LoadData cData(true, -1, 1);
    XScene::MergeScene(f.Scene(), *pSource, cData);
    EXPECT_EQ(cData.DiagnosticMessages(), QStringList({"No match found for A", "No match found for B"}));
    EXPECT_EQ(GeometryNames(f.Scene()), (std::vector<QString>{"A", "B"}));
    // The geometry comes over with the very transformation object it had, not with a new one.
    EXPECT_EQ(pA->Transformation(), pPlace);
    EXPECT_EQ(pB->Transformation()->Parent(), &f.Scene());
}

TEST(XSceneMerge, SameTopologyUpdatesTheExistingGeometryInPlace)
{
    CurrentSceneFixture f;
    XGeometry *pExisting = AddNamedGeometry(f.Scene(), Cube(), QStringLiteral("Body"));
    // Has the same topology as the merged geometry but another name, so it shows that matching
    // goes by name.
    XGeometry *pOther = AddNamedGeometry(f.Scene(), Cube(), QStringLiteral("Other"));
    std::unique_ptr<XScene> pSource(new XScene());
    XGeometry *pMerged = AddNamedGeometry(*pSource, MovedCube(3.0f), QStringLiteral("Body"));
    auto *pSet = pSource->FindOrCreateSelectionSet(QStringLiteral("set"), false);
    // Puts a face of the merged geometry into a set of the source, so the merge has to deal with a
    // set that still refers to a geometry it deletes.
    pSet->AddMesh(pMerged->GetActiveLevel())->m_aFaces.Add(0);
    // Read before the merge, because the merged geometry no longer exists afterwards.
    const Vector cExpected = pMerged->GetActiveLevel()->VertexPosition(5);
    // The number is kept because the pointer cannot be used after the deletion, and its address
    // could be given to another node.
    const int iMergedID = pMerged->ID();

    Scene::LoadData cData(true, -1, 1);
    XScene::MergeScene(f.Scene(), *pSource, cData);

    EXPECT_TRUE(cData.DiagnosticMessages().isEmpty());
    EXPECT_EQ(GeometryNames(f.Scene()), (std::vector<QString>{"Body", "Other"}));
    // The same object must still be there, so pointers to the existing geometry stay valid across
    // the update.
    EXPECT_EQ(f.Scene().Geometry(0), pExisting);
    EXPECT_EQ(pExisting->GetActiveLevel()->VertexPosition(5), cExpected);
    EXPECT_EQ(pOther->GetActiveLevel()->VertexPosition(5), Cube().m_aPositions[5]);
    // The merged geometry is gone, from the scene, the node list and the source's set (which,
    // left empty, goes too).
    EXPECT_EQ(pSource->SelectionSet(0), nullptr);
    bool bAlive = false;
    // Searches the whole node list, since a geometry that was only taken out of its scene would
    // still be found here.
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        bAlive |= pNode->ID() == iMergedID;
    EXPECT_FALSE(bAlive);
    // The copy is one undo step of the existing level.
    ASSERT_FALSE(f.m_cServices.m_cInterface.m_aStores.empty());
    EXPECT_TRUE(f.m_cServices.m_cInterface.m_aStores.back().m_bStored);
}

TEST(XSceneMerge, OtherTopologyGoesThroughTransferAndReplacement)
{
    struct Case
    {
        const char *m_pName;
        bool m_bAccept;
        // The merged geometry's new name, "A1" and not "A", since it is renamed before the
        // transfer starts.
        const char *m_pFailFor;
        std::vector<std::string> m_aCalls;
        std::vector<QString> m_aNames;
        // Number of diagnostic messages. Declining the dialog is the user's choice and gives none;
        // a failed transfer gives one.
        int m_iMessages;
    };
    // A merged geometry takes a name of its own beside the same-named one it updates.
    const Case aCases[] = {
        {"accepted", true, "", {"dialog", "transfer A > A1", "replace A by A1", "transfer B > B1", "replace B by B1"},
         {"A", "B", "A1", "B1"}, 0},
        {"declined", false, "", {"dialog"}, {"A", "B"}, 0},
        {"first fails", true, "A1", {"dialog", "transfer B > B1", "replace B by B1"}, {"A", "B", "B1"}, 1},
    };
    // In "first fails" the dialog is accepted and the transfer to A1 raises: A1 is dropped with a
    // message, and B goes on without a second dialog, leaving A, B and B1. In "declined" the
    // single refusal covers both pairs, and neither merged geometry is added.
    for (const Case &cCase : aCases)
    {
        CurrentSceneFixture f;
        TransferScript::s_bAccept = cCase.m_bAccept;
        TransferScript::s_sFailFor = QString::fromLatin1(cCase.m_pFailFor);
        TransferScript::s_aCalls.clear();
        TransferScript::s_aDistances.clear();
        AddNamedGeometry(f.Scene(), Cube(), QStringLiteral("A"));
        AddNamedGeometry(f.Scene(), Cube(), QStringLiteral("B"));
        std::unique_ptr<XScene> pSource(new XScene());
        // A grid has other faces than the cube of the same name, so its positions cannot simply be
        // copied and the merge has to use the operations.
        AddNamedGeometry(*pSource, Grid(2, 1), QStringLiteral("A"));
        AddNamedGeometry(*pSource, Grid(1, 2), QStringLiteral("B"));

        Scene::LoadData cData(true, -1, 1);
        XScene::MergeScene(f.Scene(), *pSource, cData);

        EXPECT_EQ(TransferScript::s_aCalls, cCase.m_aCalls) << cCase.m_pName;
        EXPECT_EQ(GeometryNames(f.Scene()), cCase.m_aNames) << cCase.m_pName;
        EXPECT_EQ(cData.DiagnosticMessages().size(), cCase.m_iMessages) << cCase.m_pName;
        // The later pair got the settings chosen in the first pair's dialog.
        for (float fDistance : TransferScript::s_aDistances)
            EXPECT_EQ(fDistance, 2.5f) << cCase.m_pName;
        if (cCase.m_iMessages)
        {
            // The message must name the geometry concerned and carry the text of the Error that
            // was raised.
            EXPECT_TRUE(cData.DiagnosticMessages()[0].contains(QStringLiteral("A1")));
            EXPECT_TRUE(cData.DiagnosticMessages()[0].contains(QStringLiteral("no detail")));
        }
    }
}

TEST(XSceneMerge, PerFaceLayoutOfAMergedGeometryIsChecked)
{
    CurrentSceneFixture f;
    std::unique_ptr<Ptexcanvas> pCanvas(new Ptexcanvas());
    pCanvas->SetName(QStringLiteral("Ptexcanvas"));
    // A second node of the same class under another name. It must stay unasked, which shows that
    // the class alone is not enough.
    std::unique_ptr<Ptexcanvas> pOtherName(new Ptexcanvas());
    pOtherName->SetName(QStringLiteral("Elsewhere"));
    std::unique_ptr<XScene> pSource(new XScene());
    XGeometry *pGeometry = AddNamedGeometry(*pSource, Cube(), QStringLiteral("Laid out"));
    // The mark is a string attribute on the lowest level, not on the geometry itself.
    pGeometry->GetLowestLevel()->AddAttribute(Attribute::atString, QStringLiteral("isptexuvlayout"))
        ->SetFromString(QStringLiteral("true"));
    Scene::LoadData cData(true, -1, 0);
    XScene::MergeScene(f.Scene(), *pSource, cData);
    EXPECT_TRUE(pCanvas->m_bCheck.Value());
    EXPECT_FALSE(pOtherName->m_bCheck.Value());
}

TEST(XSceneMerge, CamerasUpdateSameNamedOnesAndTheActiveCameraMapsAcross)
{
    CurrentSceneFixture f;
    auto *pFront = new XCamera();
    f.Scene().AddCamera(pFront);
    pFront->SetName(QStringLiteral("Front"));
    f.Scene().SetActiveCamera(pFront);
    std::unique_ptr<XScene> pSource(new XScene());
    auto *pFileFront = new XCamera();
    pSource->AddCamera(pFileFront);
    pFileFront->SetName(QStringLiteral("Front"));
    // A value for the update to carry over; the check after the merge looks for it in the target's
    // own camera.
    pFileFront->SetFOV(1.25f);
    auto *pDetail = new XCamera();
    pSource->AddCamera(pDetail);
    pDetail->SetName(QStringLiteral("Detail"));
    pSource->SetActiveCamera(pFileFront);

    // 2 updates cameras by name: "Front" has a partner in the target and only hands over its
    // values, while "Detail" has none and is added.
    Scene::LoadData cData(true, -1, 2);
    XScene::MergeScene(f.Scene(), *pSource, cData);

    EXPECT_EQ(f.Scene().CameraCount(), 2u);
    EXPECT_FLOAT_EQ(pFront->FOV(), 1.25f);
    EXPECT_EQ(pDetail->Parent()->Parent(), &f.Scene());
    // A camera used for an update stays in the source. Like a curve, it sits under a
    // transformation, hence the two steps up.
    EXPECT_EQ(pFileFront->Parent()->Parent(), pSource.get());
    // The source's active camera was only copied from, so its partner in the target has to be the
    // active one.
    EXPECT_EQ(f.Scene().ActiveCamera(), pFront);

    // Without the update bit every camera is added and the active camera stays.
    std::unique_ptr<XScene> pSecond(new XScene());
    auto *pAnother = new XCamera();
    pSecond->AddCamera(pAnother);
    pAnother->SetName(QStringLiteral("Front"));
    pSecond->SetActiveCamera(pAnother);
    Scene::LoadData cAdd(true, -1, 0);
    XScene::MergeScene(f.Scene(), *pSecond, cAdd);
    // Two cameras from before plus the added one; the equal name "Front" does not matter without
    // the update bit.
    EXPECT_EQ(f.Scene().CameraCount(), 3u);
    EXPECT_EQ(f.Scene().ActiveCamera(), pFront);
}

TEST(XSceneLevelCopy, DifferencesGoIntoTheActiveLayerOncePerVertex)
{
    // The cube's level 0 with layers; B is active and holds one finished record (vertex 3), so
    // vertex 0's record is the layer's first pending one.
    XGeometry cGeometry;
    const test::LayeredGeometry cLayers = test::BuildLayeredGeometry(cGeometry, 1);
    auto *pLevel = static_cast<XSubdivisionLevel *>(cGeometry.GetHighestLevel());
    // A second level with the same number of faces and vertices as the first, but without its
    // layers.
    auto pMerged = std::make_unique<XSubdivisionLevel>(pLevel->FaceCount(), pLevel->VertexCount(), 0u, 0u, true);
    // Copies the corners of every quad, so that both levels agree in topology and vertex v means
    // the same vertex in each.
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            pMerged->SetQuadIndex(f, k, pLevel->QuadIndex(f, k));
    // 0.25 has an exact binary form, which suits the comparisons without tolerance below.
    const Vector cLift(0.0f, 0.0f, 0.25f);
    // Only vertices 0 and 5 are lifted; the others have a difference of zero.
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        pMerged->SetVertexPosition(v, pLevel->VertexPosition(v) + (v == 0 || v == 5 ? cLift : Vector()));
    std::vector<Vector> aBefore;
    // Kept in advance, since the copy changes the very positions that the result is compared with.
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        aBefore.push_back(pLevel->VertexPosition(v));

    XScene::CopyLevelPositions(pLevel, pMerged.get());

    LayerLevel *pEntry = cLayers.m_pB->m_pLevelData;
    ASSERT_NE(pEntry, nullptr);
    // Every copied vertex has one record, the first pending one included.
    ASSERT_EQ(pEntry->VertexCount(), pLevel->VertexCount());
    for (unsigned v : {0u, 5u})
    {
        SCOPED_TRACE(v);
        // Translates the level's vertex number into the layer's record number. The two differ,
        // because vertex 3 already had the first record.
        const unsigned iRecord = pEntry->LayerVertexIndex(v, false);
        ASSERT_LT(iRecord, pEntry->VertexCount());
        // The lift must be in the record exactly once; a vertex entered twice would show 0.5
        // instead of 0.25.
        EXPECT_EQ(pEntry->VertexDelta(iRecord), cLift);
        // The level's own position has to change along with the layer's record, not the record
        // alone.
        EXPECT_EQ(pLevel->VertexPosition(v), aBefore[v] + cLift);
    }
}
