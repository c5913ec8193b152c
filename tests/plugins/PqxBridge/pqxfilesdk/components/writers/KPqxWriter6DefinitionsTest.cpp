// The version-6 writer's definition list and "Definitions" section: which objects are counted
// under which type, the order of the types, the plug-in parameters and the property templates.
#include "Writer6Fixture.h"

#include "../readers/RecordingModules.h"

#include "core/objects/KPqxClassId.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurbsCurve.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "writers/KPqxWriterPqx6DefinitionList.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_definitions {

namespace {

/// The list's entries as (name, count).
std::vector<std::pair<std::string, int>> Definitions6Entries(const Version6DefinitionList &pList)
{
    // Keeps the order of the list, because the tests check positions as well as counts.
    std::vector<std::pair<std::string, int>> lEntries;
    for (const Version6DefinitionList::Entry &lEntry : pList.mEntries)
        lEntries.emplace_back(lEntry.mTypeName.BufferConst(), lEntry.mCount);
    return lEntries;
}

// Gives the recording modules a callback to call; these tests need only the plug-ins' presence,
// not what they report.
void Definitions6RecordNothing(const char *, const char *, void *) {}

} // namespace

class PqxWriter6Definitions : public Writer6Fixture
{
protected:
    PqxWriter6Definitions()
        : mScene(NewScene())
    {
    }
    ~PqxWriter6Definitions() override { mScene->Destroy(); }

    Version6DefinitionList Collect(Pqx6TestWriter &pWriter)
    {
        // Each collection starts from an empty list, so a test can collect again after changing an
        // option without mixing in earlier counts.
        Version6DefinitionList lList;
        pWriter.CollectDefinitions(mScene, lList);
        return lList;
    }
    // The expected type names are derived from the classes and not spelled out, so they follow
    // whatever name a class is registered with.
    std::string TypeOf(const KPqxClassId &pClass) const { return pClass.GetPqxFileTypeName(true).BufferConst(); }

    KPqxScene *mScene;
};

TEST_F(PqxWriter6Definitions, ObjectsAreCountedByTypeWithTheCommonTypesFirst)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    // Created first but expected last, so the order of the entries cannot simply be the order of
    // creation.
    KPqxConstraintPosition::Create(mScene, "position");
    KPqxSkin::Create(mScene, "skin");
    PqxSceneAddTriangle(*mScene, "Cube");
    KPqxSurfacePhong::Create(mScene, "wood");
    Version6DefinitionList lList = Collect(*lWriter);
    const std::vector<std::pair<std::string, int>> lEntries = Definitions6Entries(lList);
    // Model, Material, the skin's type and the constraint's type make at least four.
    ASSERT_GE(lEntries.size(), 4u);
    // The triangle's node is the one model counted; with the root node it would be two.
    EXPECT_EQ(lEntries[0], std::make_pair(std::string("Model"), 1)) << "the root node is left out";
    EXPECT_EQ(lEntries[1], std::make_pair(std::string("Material"), 1));
    EXPECT_EQ(lEntries.back().first, TypeOf(KPqxConstraintPosition::ClassId));
    int lTotal = 0;
    for (const auto &lEntry : lEntries) {
        EXPECT_NE(lEntry.first, TypeOf(KPqxMesh::ClassId)) << "an inline mesh is counted with its node";
        lTotal += lEntry.second;
    }
    // The list keeps its own total, which has to equal the sum of the entries because the
    // section's Count is based on it.
    EXPECT_EQ(lList.mTotal, lTotal);
    EXPECT_NE(lList.Find(TypeOf(KPqxSkin::ClassId).c_str()), nullptr);
}

TEST_F(PqxWriter6Definitions, SeparateGeometriesHiddenObjectsAndCharactersFollowTheirRules)
{
    KPqxNode *lPath = PqxSceneAddNode(*mScene, nullptr, "Path");
    // Unlike a mesh, a curve is written as an object apart from its node, so it gets an entry of
    // its own.
    lPath->SetNodeAttribute(KPqxNurbsCurve::Create(mScene, "path"));
    KPqxSkin::Create(mScene, "hidden")->SetObjectFlags(1, true);
    KPqxCharacter::Create(mScene, "one");
    KPqxCharacter::Create(mScene, "two");
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    Version6DefinitionList lList = Collect(*lWriter);
    ASSERT_NE(lList.Find(TypeOf(KPqxNurbsCurve::ClassId).c_str()), nullptr) << "a separate geometry is counted";
    EXPECT_EQ(lList.Find(TypeOf(KPqxSkin::ClassId).c_str()), nullptr) << "a hidden object is not";
    ASSERT_NE(lList.Find("Character"), nullptr);
    EXPECT_EQ(lList.Find("Character")->mCount, 2);

    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Character", false);
    // The same writer is used again, so the changed option has to take effect on the next
    // collection and not only on a new writer.
    lList = Collect(*lWriter);
    const std::string lClassType = TypeOf(KPqxCharacter::ClassId);
    // With the option off both characters are still counted, but under the type name of their
    // class instead of "Character".
    ASSERT_NE(lList.Find(lClassType.c_str()), nullptr);
    EXPECT_EQ(lList.Find(lClassType.c_str())->mCount, 2);
    // If the class's own type name were "Character", the entry just found would be this very one,
    // and expecting it to be absent would contradict the check above.
    if (lClassType != "Character") {
        EXPECT_EQ(lList.Find("Character"), nullptr);
    }
}

TEST_F(PqxWriter6Definitions, TheSectionListsEachTypeAndThePluginParameters)
{
    PqxSceneAddTriangle(*mScene, "Cube");
    KPqxSurfacePhong::Create(mScene, "wood");
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(0);
    Version6DefinitionList lList = Collect(*lWriter);
    for (const bool lPlugins : {false, true}) {
        SCOPED_TRACE(lPlugins ? "with plug-ins" : "without plug-ins");
        // Declared outside the condition so that the modules stay alive until the pass is over,
        // through the writing and the comparisons.
        std::unique_ptr<RecordingModules> lModules;
        if (lPlugins)
            lModules = std::make_unique<RecordingModules>(*mManager, &Definitions6RecordNothing);
        // Asked from the manager in both passes, so the expectations hold even if plug-ins are
        // present without the recording modules.
        const int lPluginCount = mManager->GetPluginCount();
        const PqxFileTree lTree =
            WriteInto6(*lWriter, false, [&] { lWriter->WriteDefinitionsSection(mScene, lList); });
        const PqxFileNode *lSection = lTree.Find("Definitions");
        ASSERT_NE(lSection, nullptr);
        EXPECT_EQ(lSection->Find("Version")->mValues.at(0).AsInteger(), 100);
        // Plug-ins add one to the total however many there are, while their own entry holds the
        // real number. With a list total of 2 and 5 plug-ins, the section's Count is 3 and that of
        // PluginParameters is 5.
        EXPECT_EQ(lSection->Find("Count")->mValues.at(0).AsInteger(), lList.mTotal + (lPluginCount > 0 ? 1 : 0));
        const std::vector<const PqxFileNode *> lTypes = lSection->Children("ObjectType");
        ASSERT_EQ(lTypes.size(), lList.mEntries.size() + (lPluginCount > 0 ? 1 : 0));
        EXPECT_EQ(lTypes[0]->mValues.at(0).AsText(), "Model");
        EXPECT_EQ(lTypes[0]->Find("Count")->mValues.at(0).AsInteger(), 1);
        EXPECT_EQ(lTypes[0]->Count("PropertyTemplate"), 0) << "templates only with the extended id";
        // The entry for the plug-ins comes after all types from the list, and without plug-ins
        // there is none.
        if (lPluginCount > 0) {
            EXPECT_EQ(lTypes.back()->mValues.at(0).AsText(), "PluginParameters");
            EXPECT_EQ(lTypes.back()->Find("Count")->mValues.at(0).AsInteger(), lPluginCount);
        }
    }
}

TEST_F(PqxWriter6Definitions, TemplatesFollowTheNodeForEachInlineAttributeClassOnce)
{
    PqxSceneAddTriangle(*mScene, "Cube");
    // A second mesh node, to show that the mesh template is written once per class and not once
    // per node.
    PqxSceneAddTriangle(*mScene, "Other");
    KPqxNode *lEye = PqxSceneAddNode(*mScene, nullptr, "Eye");
    lEye->SetNodeAttribute(KPqxCamera::Create(mScene, "eye"));
    KPqxNode *lLamp = PqxSceneAddNode(*mScene, nullptr, "Lamp");
    lLamp->SetNodeAttribute(KPqxLight::Create(mScene, "lamp"));
    KPqxSurfacePhong::Create(mScene, "wood");
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1, "PQX200900v7");
    // Both modes are switched on by hand because the section is written directly here, not as part
    // of a whole file.
    lWriter->mPropertyTemplateMode = true;
    lWriter->mProperties70Mode = true;
    Version6DefinitionList lList = Collect(*lWriter);
    const PqxFileTree lTree = WriteInto6(*lWriter, true, [&] { lWriter->WriteDefinitionsSection(mScene, lList); });
    const PqxFileNode *lSection = lTree.Find("Definitions");
    ASSERT_NE(lSection, nullptr);
    const std::vector<const PqxFileNode *> lTypes = lSection->Children("ObjectType");
    ASSERT_FALSE(lTypes.empty());
    std::vector<std::string> lModelTemplates;
    for (const PqxFileNode *lTemplate : lTypes[0]->Children("PropertyTemplate"))
        lModelTemplates.push_back(lTemplate->mValues.at(0).AsText());
    // Four nodes with attributes of three classes give four templates: the node's own first, then
    // mesh, camera and light.
    EXPECT_EQ(lModelTemplates, (std::vector<std::string>{KPqxNode::ClassId.GetName().BufferConst(),
                                                         KPqxMesh::ClassId.GetName().BufferConst(),
                                                         KPqxCamera::ClassId.GetName().BufferConst(),
                                                         KPqxLight::ClassId.GetName().BufferConst()}));
    // Goes over every type, so the material also needs at least one template with a Properties70
    // block.
    for (const PqxFileNode *lType : lTypes) {
        const std::vector<const PqxFileNode *> lTemplates = lType->Children("PropertyTemplate");
        ASSERT_FALSE(lTemplates.empty()) << lType->mValues.at(0).AsText();
        for (const PqxFileNode *lTemplate : lTemplates) {
            const PqxFileNode *lBlock = lTemplate->Find("Properties70");
            ASSERT_NE(lBlock, nullptr);
            // True only for templates under Model other than the node's own, that is for the
            // inline attributes. The first half alone would also hold for the material's template,
            // hence the comparison with the first type.
            const bool lAttribute = lTemplate->mValues.at(0).AsText() != KPqxNode::ClassId.GetName().BufferConst() &&
                                    lType == lTypes[0];
            // The fourth value of a property line holds its flags. The letter N must appear in
            // each line of the mesh, camera and light templates and in no line of the node's or
            // the material's.
            for (const PqxFileNode *lLine : lBlock->Children("Property"))
                EXPECT_EQ(lLine->mValues.at(3).AsText().find('N') != std::string::npos, lAttribute)
                    << lTemplate->mValues.at(0).AsText() << " " << lLine->mValues.at(0).AsText();
        }
    }
}

} // namespace pqxsdk_2012_0::test::writer6_definitions
