// The scene list's object menus and rename flows on a real scene, with recording dialogs,
// boxes and a script stream.
#include "ApplicationResources.h"
#include "Camera.h"
#include "Material.h"
#include "NURBSCurve.h"
#include "Transformation.h"
#include "interaction/SceneListMenus.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/KernelState.h"
#include "render/DirectionalLight.h"
#include "scene/SceneTestSupport.h"
#include "scene/SelectionSet.h"
#include "support/TestMeshes.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QTextStream>

namespace kalvex::test::scene_list_menus {

// Drives the object menus and rename flows of the scene list on a real scene. The fixture replaces
// the dialogs with ones that answer from a set text and sends recorded commands into a memory
// buffer, so a test can compare what was asked, shown, stored for undo and scripted. Most tests
// set an answer, call a rename or carry out a menu choice, and then look at the scene and these
// recorders. The recorders collect over a whole test, so counts and script text include earlier
// steps unless a test clears them first.
class PlainMaterial : public Material
{
};

/// The scene's dialogs answering the rename dialog with a set text (or cancelling).
class AnsweringDialogs : public RecordingDialogs
{
public:
    // Notes the question before deciding, so a cancelled dialog is counted too. On cancel outText
    // stays untouched, and the caller has to go by the return value.
    bool AskText(const QString &sCaption, const QString &sLabel, const QString &sPreset, const QString &, const QString &,
                 QString &outText) override
    {
        m_aAsked << QStringList{sCaption, sLabel, sPreset};
        if (!m_bAccept)
            return false;
        outText = m_sAnswer;
        return true;
    }

    QList<QStringList> m_aAsked;
    QString m_sAnswer;
    bool m_bAccept = true;
};

// Holds the scene, the answering dialogs and the script buffer. Dialogs, recording flag and script
// stream are global settings, switched on in the constructor and taken back in the destructor.
class SceneListMenus : public testing::Test
{
protected:
    SceneListMenus() : m_pPreviousDialogs(detail::DialogServices::Install(&m_cDialogs))
    {
        // The stream writes through this buffer, so it is opened before the stream is handed out.
        m_cBuffer.open(QIODevice::WriteOnly);
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cScript);
    }
    ~SceneListMenus() override
    {
        // Detached first, so that nothing writes to m_cScript once its destruction has begun.
        detail::SetScriptStream(nullptr);
        detail::SetCommandRecording(false);
        detail::DialogServices::Install(m_pPreviousDialogs);
    }

    // The new material is handed to the scene and the tests never delete the returned pointer
    // themselves.
    Material *AddMaterial(const char *pName)
    {
        auto *pMaterial = new PlainMaterial();
        pMaterial->SetName(QString::fromUtf8(pName));
        m_cScene.m_pScene->AddChild(pMaterial, true);
        return pMaterial;
    }
    // Without a material the geometry keeps whatever AddGeometry gave it; a null argument does not
    // clear an assignment.
    XGeometry *AddGeometry(const char *pName, Material *pMaterial = nullptr)
    {
        XGeometry *pGeometry = m_cScene.AddGeometry(Grid(1, 1));
        pGeometry->SetName(QString::fromUtf8(pName));
        if (pMaterial)
            pGeometry->SetMaterial(pMaterial);
        return pGeometry;
    }
    // QTextStream holds text back, so without the flush the buffer could lag behind. The text is
    // never cleared: after two commands the result holds both lines.
    QString Script()
    {
        m_cScript.flush();
        return QString::fromUtf8(m_cBuffer.data());
    }
    // Returned by reference, so a test can also clear the list between cases.
    std::vector<RecordingApplication::MessageBoxCall> &Boxes() { return m_cScene.m_cServices.m_cApplication.m_aMessageBoxes; }

    SceneFixture m_cScene;
    AnsweringDialogs m_cDialogs;
    QBuffer m_cBuffer;
    // Declared after the buffer it writes to and thus destroyed before it, since a text stream may
    // still flush while being destroyed.
    QTextStream m_cScript{&m_cBuffer};

private:
    detail::DialogServices *m_pPreviousDialogs;
};

TEST_F(SceneListMenus, MaterialNamesFollowTheNamingRule)
{
    // Slashes, wildcards, quotes, bars, colons and angle brackets are refused anywhere. A dot is
    // refused at the end alone: "Skin." fails, while ".Skin" and "Skin.2" pass. Spaces and umlauts
    // are allowed.
    const std::pair<const char *, bool> aCases[] = {
        {"Skin 2", true}, {"Skin.", false},    {"a/b", false}, {"a\\b", false}, {"a?b", false}, {"a*b", false},
        {"a\"b", false},  {"a|b", false},      {"a:b", false}, {"a<b", false},  {"a>b", false}, {".Skin", true},
        {"Skin.2", true}, {"Haut äöü", true},
    };
    Material *pMaterial = AddMaterial("Skin");
    for (const auto &[pName, bValid] : aCases)
    {
        // Back to a known name, because an accepted case leaves its own behind. After "Skin 2" the
        // refused "Skin." must find "Skin" in place to prove that nothing changed.
        pMaterial->SetName(QStringLiteral("Skin"));
        Boxes().clear();
        m_cDialogs.m_sAnswer = QString::fromUtf8(pName);
        EXPECT_EQ(GUI::IsValidMaterialName(m_cDialogs.m_sAnswer), bValid) << pName;
        // The rename returns whether the name was taken, so it has to agree with the rule checked
        // on its own one line above.
        EXPECT_EQ(GUI::RenameMaterial(pMaterial), bValid) << pName;
        EXPECT_EQ(pMaterial->Name(), bValid ? m_cDialogs.m_sAnswer : QStringLiteral("Skin")) << pName;
        if (bValid)
            EXPECT_TRUE(Boxes().empty()) << pName;
        else
        {
            // Asserts before the box is indexed. A refusal shows exactly one box.
            ASSERT_EQ(Boxes().size(), 1u) << pName;
            EXPECT_EQ(Boxes()[0].m_sTitle, "Error");
            EXPECT_EQ(Boxes()[0].m_sText, "The name contains invalid characters.");
        }
    }
}

TEST_F(SceneListMenus, RenamesAskWithTheCurrentNameAndAlwaysRefresh)
{
    Material *pMaterial = AddMaterial("Skin");
    XGeometry *pGeometry = AddGeometry("Head");
    // One round of both renames under the same accept flag. The last two fields are the names
    // expected afterwards.
    struct Case
    {
        bool bAccept;
        const char *pAnswer;         ///< for the material
        const char *pGeometryAnswer; ///< for the geometry
        const char *pMaterialName;
        const char *pGeometryName;
    };
    // Cancelling and an empty answer both keep the old names. "a:b" tells the two flows apart: the
    // geometry takes it, while the material is held to the naming rule and stays "Skin".
    for (const Case &c : {Case{false, "x", "x", "Skin", "Head"}, Case{true, "", "", "Skin", "Head"},
                          Case{true, "a:b", "a:b", "Skin", "a:b"}, Case{true, "Bone", "Arm", "Bone", "Arm"}})
    {
        m_cDialogs.m_bAccept = c.bAccept;
        m_cDialogs.m_aAsked.clear();
        m_cDialogs.m_aShownTypes.clear();
        m_cDialogs.m_iSceneInfoRefreshes = 0;
        // Read anew in each round, since names carry over. In the fourth round the geometry dialog
        // must be preset with "a:b" from the third, and the material dialog with "Skin".
        const QString sOldMaterial = pMaterial->Name(), sOldGeometry = pGeometry->Name();
        m_cDialogs.m_sAnswer = QString::fromUtf8(c.pGeometryAnswer);
        GUI::RenameGeometry(pGeometry);
        m_cDialogs.m_sAnswer = QString::fromUtf8(c.pAnswer);
        GUI::RenameMaterial(pMaterial);
        EXPECT_EQ(pMaterial->Name(), c.pMaterialName) << c.pAnswer;
        EXPECT_EQ(pGeometry->Name(), c.pGeometryName) << c.pAnswer;
        ASSERT_EQ(m_cDialogs.m_aAsked.size(), 2);
        EXPECT_EQ(m_cDialogs.m_aAsked[0], (QStringList{kalvex::ApplicationTitle(), "Enter new name:", sOldGeometry}));
        EXPECT_EQ(m_cDialogs.m_aAsked[1], (QStringList{kalvex::ApplicationTitle(), "Enter new name:", sOldMaterial}));
        EXPECT_EQ(m_cDialogs.m_aShownTypes, (QStringList{"Geometry", "Material"}));
        // One refresh per rename, also in the rounds that were cancelled or refused.
        EXPECT_EQ(m_cDialogs.m_iSceneInfoRefreshes, 2);
    }
}

TEST_F(SceneListMenus, DeleteMaterialKeepsAnAssignedOneAndDeletesAnUnusedOne)
{
    // Null is refused quietly: false, and no command in the script.
    EXPECT_FALSE(GUI::DeleteMaterial(nullptr));
    EXPECT_EQ(Script(), "");

    Material *pSkin = AddMaterial("Skin");
    Material *pSpare = AddMaterial("Spare");
    // Two users of one material, so that the warning has to list both, one name per line.
    AddGeometry("Head", pSkin);
    AddGeometry("Body", pSkin);
    // Drops refreshes counted during the setup, so the later zero speaks for the refused delete
    // alone.
    m_cDialogs.m_iSceneInfoRefreshes = 0;
    EXPECT_FALSE(GUI::DeleteMaterial(pSkin));
    // The command is recorded although the delete is then refused.
    EXPECT_EQ(Script(), "deletematerial \"Skin\"\n");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].m_eType, Kernel::mtWarning);
    EXPECT_EQ(Boxes()[0].m_sTitle, "Cannot delete material");
    EXPECT_EQ(Boxes()[0].m_sText, "This material is assigned to the following objects:\nHead\nBody\n\n"
                                  "Assign another material to them first before deleting this one.");
    // Looking it up by name shows that the material is still in the scene.
    EXPECT_EQ(XScene::MaterialByName(QStringLiteral("Skin")), pSkin);
    EXPECT_EQ(m_cDialogs.m_iSceneInfoRefreshes, 0);

    EXPECT_TRUE(GUI::DeleteMaterial(pSpare));
    EXPECT_EQ(Script(), "deletematerial \"Skin\"\ndeletematerial \"Spare\"\n");
    EXPECT_EQ(XScene::MaterialByName(QStringLiteral("Spare")), nullptr);
    // At least one, because the number of refreshes during a successful delete is not fixed here.
    EXPECT_GE(m_cDialogs.m_iSceneInfoRefreshes, 1);
    // Still the single box from the refused delete; deleting an unused material asks and warns
    // about nothing.
    EXPECT_EQ(Boxes().size(), 1u);
}

using GUI::ObjectMenuKind;

/// The entries as texts, "-" for a separator and a leading "!" for a disabled entry.
QStringList Texts(ObjectMenuKind eKind, Node *pNode)
{
    QStringList aTexts;
    for (const GUI::MenuEntry &cEntry : GUI::ObjectMenuEntries(eKind, pNode))
        aTexts << (cEntry.IsSeparator() ? QStringLiteral("-") : (cEntry.m_bEnabled ? "" : "!") + cEntry.m_sText);
    return aTexts;
}

// Covers when a delete entry is greyed out: for the active camera, for the only light and for the
// first material added. The same kinds with a node that may go have it enabled.
TEST_F(SceneListMenus, EachMenuHasItsEntriesAndDisablesTheDeletesThatMustNotRun)
{
    XScene &cScene = *m_cScene.m_pScene;
    cScene.CreateDefaultCameras();
    cScene.SetActiveCamera(cScene.Camera(0));
    cScene.AddLight(new DirectionalLight(), nullptr);
    Material *pOldest = AddMaterial("Default Material");
    Material *pNewer = AddMaterial("Skin");
    const QStringList aProperties{"Properties"};
    // The kinds passed with a null node have entries that do not depend on a node, so null is a
    // valid argument for them.
    const std::tuple<ObjectMenuKind, Node *, QStringList> aCases[] = {
        {ObjectMenuKind::Camera, cScene.Camera(0), {"Look Through", "Rename Camera", "!Delete Camera", "-", "Properties"}},
        {ObjectMenuKind::Camera, cScene.Camera(1), {"Look Through", "Rename Camera", "Delete Camera", "-", "Properties"}},
        {ObjectMenuKind::Light, cScene.Light(0), {"Rename Light", "!Delete Light", "-", "Properties"}},
        {ObjectMenuKind::Material, pOldest, {"Rename Material", "!Delete Material", "-", "Properties"}},
        {ObjectMenuKind::Material, pNewer, {"Rename Material", "Delete Material", "-", "Properties"}},
        {ObjectMenuKind::Curve, nullptr, {"Duplicate", "Rename", "Delete"}},
        {ObjectMenuKind::SelectionSet, nullptr, {"Rename", "Delete"}},
        {ObjectMenuKind::SculptLayer, nullptr, aProperties},
        {ObjectMenuKind::Stencil, nullptr, aProperties},
        {ObjectMenuKind::ImagePlane, nullptr, aProperties},
    };
    for (const auto &[eKind, pNode, aExpected] : aCases)
        EXPECT_EQ(Texts(eKind, pNode), aExpected) << int(eKind);

    // A disabled entry chosen anyway changes nothing.
    GUI::CarryOutObjectMenu(ObjectMenuKind::Camera, cScene.Camera(0), GUI::omDelete);
    // The scene has one light, so the handler itself must refuse; greying out the entry is not the
    // only guard.
    GUI::CarryOutObjectMenu(ObjectMenuKind::Light, cScene.Light(0), GUI::omDelete);
    GUI::CarryOutObjectMenu(ObjectMenuKind::Material, pOldest, GUI::omDelete);
    // The default set is four cameras, and all of them are still there.
    EXPECT_EQ(cScene.CameraCount(), 4u);
    EXPECT_EQ(cScene.LightCount(), 1u);
    EXPECT_EQ(cScene.MaterialCount(), 2u);
    // The choice is dropped before a command is written, unlike a direct DeleteMaterial() call on
    // an assigned material, which records its command and then refuses.
    EXPECT_EQ(Script(), "");
}

TEST_F(SceneListMenus, ShowRunsTheMenuAndCarriesOutTheChoice)
{
    XScene &cScene = *m_cScene.m_pScene;
    cScene.CreateDefaultCameras();
    cScene.SetActiveCamera(cScene.Camera(0));
    Camera *pSide = cScene.Camera(1);
    QList<GUI::MenuEntries> aShown;
    // The runner captures this by reference, so a value set before a Show call is the choice that
    // call gets.
    int iAnswer = GUI::omNone;
    // The lambda refers to locals of this test and must be swapped out before they go. The checks
    // up to that point are EXPECTs, as a failing ASSERT would return early and leave it installed.
    const GUI::EntryMenuRunner fPrevious = GUI::SetEntryMenuRunner([&](const GUI::MenuEntries &aEntries, const QPoint &cPosition) {
        aShown << aEntries;
        EXPECT_EQ(cPosition, QPoint(10, 20));
        return iAnswer;
    });
    RecordingInterface &cController = m_cScene.m_cServices.m_cInterface;
    // Making camera 0 active in the setup may have been recorded too, so the list starts empty
    // here.
    cController.m_aCameraChanges.clear();
    GUI::ShowCameraMenu(pSide, QPoint(10, 20)); // closed without a choice
    EXPECT_TRUE(cController.m_aCameraChanges.empty());
    iAnswer = GUI::omLookThrough;
    GUI::ShowCameraMenu(pSide, QPoint(10, 20));
    EXPECT_EQ(cController.m_aCameraChanges, std::vector<Camera *>{pSide});
    iAnswer = GUI::omProperties;
    GUI::ShowCameraMenu(pSide, QPoint(10, 20));
    EXPECT_EQ(cController.m_aShownProperties, std::vector<Node *>{pSide});
    // One menu per call, including the one closed without a choice.
    EXPECT_EQ(aShown.size(), 3);
    GUI::SetEntryMenuRunner(fPrevious);
}

TEST_F(SceneListMenus, DeletingACameraOrALightTakesItsTransformationAndMarksTheSceneModified)
{
    XScene &cScene = *m_cScene.m_pScene;
    cScene.CreateDefaultCameras();
    cScene.SetActiveCamera(cScene.Camera(0));
    cScene.AddLight(new DirectionalLight(), nullptr);
    cScene.AddLight(new DirectionalLight(), nullptr);
    cScene.SetActiveLight(dynamic_cast<XLight *>(cScene.Light(0)));
    // Creating cameras and lights may mark the scene modified, so the flag is cleared last to make
    // the later check count for the delete.
    cScene.SetDirty(false);
    m_cDialogs.m_iSceneInfoRefreshes = 0;

    Camera *pSide = cScene.Camera(1);
    // Kept as an address to compare with. After the delete it may be dangling and is not
    // dereferenced.
    Transformation *pTransformation = pSide->Transformation();
    ASSERT_NE(pTransformation, nullptr);
    // Camera 1 is not the active one, so its delete entry is enabled and the choice is carried
    // out.
    GUI::CarryOutObjectMenu(ObjectMenuKind::Camera, pSide, GUI::omDelete);
    EXPECT_EQ(cScene.CameraCount(), 3u);
    for (unsigned i = 0; i < cScene.CameraCount(); ++i)
        EXPECT_NE(cScene.Camera(i)->Transformation(), pTransformation);
    EXPECT_TRUE(cScene.Dirty());
    EXPECT_GE(m_cDialogs.m_iSceneInfoRefreshes, 1);
    m_cDialogs.m_iSceneInfoRefreshes = 0;

    // The active light of two goes: the remaining one becomes active, and is then the only one.
    Light *pRemaining = cScene.Light(1);
    GUI::CarryOutObjectMenu(ObjectMenuKind::Light, cScene.Light(0), GUI::omDelete);
    EXPECT_EQ(cScene.LightCount(), 1u);
    EXPECT_EQ(cScene.Light(0), pRemaining);
    EXPECT_EQ(cScene.ActiveLight(), pRemaining);
    EXPECT_GE(m_cDialogs.m_iSceneInfoRefreshes, 1);
    // Index 1 is the delete entry. It is greyed out now that no other light is left.
    EXPECT_EQ(Texts(ObjectMenuKind::Light, pRemaining)[1], "!Delete Light");
    // Neither the camera nor the light delete writes a script command, in contrast to materials
    // and curves.
    EXPECT_EQ(Script(), "");
}

TEST_F(SceneListMenus, CurveDeleteIsRecordedAndUndoableAndSelectionSetsGo)
{
    XScene &cScene = *m_cScene.m_pScene;
    NURBSCurve *pOlder = cScene.AddCurve(new NURBSCurve(), nullptr);
    cScene.AddCurve(new NURBSCurve(), nullptr);
    // New curves go to the front, so the older one has moved from index 0 to 1. The recorded
    // command below relies on this.
    ASSERT_EQ(cScene.Curve(1), pOlder);
    RecordingInterface &cController = m_cScene.m_cServices.m_cInterface;

    // Duplicating is passed to the controller by function name. The recorder just notes it, so no
    // third curve appears and the delete leaves 1.
    GUI::CarryOutObjectMenu(ObjectMenuKind::Curve, pOlder, GUI::omDuplicate);
    EXPECT_EQ(cController.m_aExecutedFunctions, QStringList{"Duplicate curve"});
    GUI::CarryOutObjectMenu(ObjectMenuKind::Curve, pOlder, GUI::omDelete);
    // The command names the curve by its index before the delete, here 1.
    EXPECT_EQ(Script(), "deletecurve 1\n");
    ASSERT_EQ(cController.m_aStores.size(), 1u);
    EXPECT_TRUE(cController.m_aStores[0].m_bStored);
    EXPECT_TRUE(cController.m_aStores[0].m_bClearOther);
    EXPECT_EQ(cScene.CurveCount(), 1u);
    // Replaying the stored undo operations brings the curve back, so the count goes from 2 to 1
    // and to 2 again.
    detail::UndoBuffers cBuffers{&cController.Undo(), cController.RedoBuffer()};
    detail::ReplayOperations(cBuffers, cController.Undo());
    EXPECT_EQ(cScene.CurveCount(), 2u);

    AddGeometry("Head");
    SelectionSet *pSet = cScene.FindOrCreateSelectionSet(QStringLiteral("Side"), false);
    ASSERT_NE(pSet, nullptr);
    m_cDialogs.m_sAnswer = QStringLiteral("Front");
    GUI::CarryOutObjectMenu(ObjectMenuKind::SelectionSet, pSet, GUI::omRename);
    EXPECT_EQ(pSet->Name(), "Front");
    GUI::CarryOutObjectMenu(ObjectMenuKind::SelectionSet, pSet, GUI::omDelete);
    // The set was the only one, so index 0 now gives null and not another set.
    EXPECT_EQ(cScene.SelectionSet(0), nullptr);
    // Rename and delete together; this is a lower bound, as either may refresh more than once.
    EXPECT_GE(m_cDialogs.m_iSceneInfoRefreshes, 2);
    EXPECT_TRUE(cScene.Dirty());
}

TEST_F(SceneListMenus, TheGeometryMenuAssignsEditsRenamesAndDeletesWithoutRecording)
{
    Material *pSkin = AddMaterial("Skin");
    XGeometry *pHead = AddGeometry("Head");
    AddGeometry("Body");
    // Handed to the function that builds the entries and then, as the same list, to the one that
    // carries out a choice. Keep the two calls paired on one list.
    GUI::NewMaterialList cNew;
    QStringList aTop, aExisting;
    // Splits the flat list by submenu name: entries without one form the top level, and those
    // under "Assign Existing Material" go to the second list. Entries of other submenus are
    // skipped.
    for (const GUI::MenuEntry &cEntry : GUI::GeometryMenuEntries(pHead, cNew))
        if (cEntry.m_sSubMenu.isEmpty())
            aTop << (cEntry.IsSeparator() ? QStringLiteral("-") : cEntry.m_sText);
        else if (cEntry.m_sSubMenu == QLatin1String("Assign Existing Material") && !cEntry.IsSeparator())
            aExisting << QStringLiteral("%1 %2").arg(cEntry.m_sText).arg(cEntry.m_iChoice, 0, 16);
    EXPECT_EQ(aTop, (QStringList{"Edit Material", "-", "Rename Object", "Delete Object", "-", "Properties"}));
    // The choice number is printed in base 16, so the entry for "Skin" carries 0x3000, which is
    // 12288 in decimal.
    EXPECT_EQ(aExisting, QStringList{"Skin 3000"});

    RecordingInterface &cController = m_cScene.m_cServices.m_cInterface;
    // The base value itself stands for the first existing material, here "Skin". This has to come
    // before the edit below, which opens the material assigned to the object.
    GUI::CarryOutGeometryMenu(pHead, cNew, GUI::s_iExistingMaterialData);
    EXPECT_EQ(pHead->Material(), pSkin);
    GUI::CarryOutGeometryMenu(pHead, cNew, GUI::gmEditMaterial);
    GUI::CarryOutGeometryMenu(pHead, cNew, GUI::gmProperties);
    // Both choices end in the same properties call: the edit passes the assigned material,
    // Properties the geometry itself.
    EXPECT_EQ(cController.m_aShownProperties, (std::vector<Node *>{pSkin, pHead}));
    m_cDialogs.m_sAnswer = QStringLiteral("Face");
    GUI::CarryOutGeometryMenu(pHead, cNew, GUI::gmRenameObject);
    EXPECT_EQ(pHead->Name(), "Face");

    GUI::CarryOutGeometryMenu(pHead, cNew, GUI::gmDeleteObject);
    EXPECT_EQ(m_cScene.m_pScene->GeometryCount(), 1u);
    // One store in total after assigning, editing, renaming and deleting.
    ASSERT_EQ(cController.m_aStores.size(), 1u);
    EXPECT_TRUE(cController.m_aStores[0].m_bStored);
    // Deleting from this menu can be undone but leaves the script empty, whereas the curve delete
    // is both stored and scripted.
    EXPECT_EQ(Script(), "");
    detail::UndoBuffers cBuffers{&cController.Undo(), cController.RedoBuffer()};
    detail::ReplayOperations(cBuffers, cController.Undo());
    // "Body" alone was left after the delete; the replay brings the second geometry back.
    EXPECT_EQ(m_cScene.m_pScene->GeometryCount(), 2u);
}

} // namespace kalvex::test::scene_list_menus
