// Materials of the three native readers (the class chosen by the shading model, the class
// registered for material records, clones of referenced materials, the conversion of older
// material properties, the version-5 layouts and the materials of geometry blocks) and the
// shading objects of versions 6 and 7 (layered textures, binding tables and operators, the
// objects read by version and property block only).
#include "ShadingFixture.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxDocument.h"
#include "scene/KPqxNull.h"
#include "geometry/KPqxBindingTableEntry.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxEnvironments.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxVideo.h"

#include <filesystem>
#include <fstream>

namespace pqxsdk_2012_0::test {
namespace {

/// Material records, read with the sub-type and reference a test gives.
class PqxMaterials : public VersionedShadingFixture
{
protected:
    // Records are read back in the order they are added here, so the index passed to the callables
    // of ReadEach is the order of these calls.
    PqxFixtureField &Material(const char *pName) { return Object("Material", pName); }

    /// Each material record read with the sub-type the callable gives for its index, and the
    /// result checked.
    void ReadEach(const std::function<const char *(int)> &pSubType,
                  const std::function<void(int, KPqxSurfaceMaterial *)> &pCheck,
                  KPqxSurfaceMaterial *pReference = nullptr)
    {
        // Reads the same records in both encodings, so a check runs twice for every record and
        // must not depend on state left by the first pass.
        for (const bool lBinary : cObjectEncodings) {
            SCOPED_TRACE(lBinary ? "binary" : "text");
            ReadEachRecord("Material", lBinary, [&](auto &pReader, int i) {
                // The name is made from the index, "M0", "M1" and so on, and not taken from the
                // record. Checks on the name thus show that the reader uses its argument.
                pCheck(i, pReader.ReadMaterial(KString("M") + KString(i), pSubType(i), pReference));
            });
        }
    }
};

// The sub-type picks the class: "blinn" gives a Phong, "Lambert" a Lambert and the unknown "Toon"
// a plain surface material. The text is stored as it was spelled. In the last row the sub-type
// "Phong" wins over the record's own "Lambert".
TEST_P(PqxMaterials, ClassAndShadingModelFollowTheModelWithoutRegardToCase)
{
    enum Kind
    {
        ePlain,
        eLambert,
        ePhong
    };
    struct Row
    {
        const char *mSubType;
        // Null means the record gets no such field.
        const char *mField; // "ShadingModel" of the record, or none
        Kind mKind;
        const char *mStored;
    };
    const Row cRows[] = {
        {"blinn", nullptr, ePhong, "blinn"},       {"", nullptr, ePhong, "Phong"},
        {"Lambert", nullptr, eLambert, "Lambert"}, {"Toon", nullptr, ePlain, "Toon"},
        {"", "LAMBERT", eLambert, "LAMBERT"},      {"Phong", "Lambert", ePhong, "Phong"},
    };
    for (const Row &lRow : cRows) {
        PqxFixtureField &lRecord = Material("M");
        if (lRow.mField)
            lRecord.Field("ShadingModel").String(lRow.mField);
        // The comparison of addresses is true only for the first row. It stores 2 rather than 1,
        // so the check below also shows that any non-zero value tried here reads as true.
        lRecord.Field("MultiLayer").Int(&lRow == cRows ? 2 : 0);
    }
    ReadEach([&](int i) { return cRows[i].mSubType; },
             [&](int i, KPqxSurfaceMaterial *m) {
                 ASSERT_NE(m, nullptr);
                 EXPECT_EQ(KPqxCast<KPqxSurfacePhong>(m) != nullptr, cRows[i].mKind == ePhong);
                 // A Phong can also be cast to Lambert, so this holds for both kinds and fails
                 // only for the plain one.
                 EXPECT_EQ(KPqxCast<KPqxSurfaceLambert>(m) != nullptr, cRows[i].mKind != ePlain);
                 EXPECT_STREQ(m->ShadingModel.Get().BufferConst(), cRows[i].mStored);
                 EXPECT_EQ(m->MultiLayer.Get(), i == 0);
                 EXPECT_STREQ(m->GetName(), (KString("M") + KString(i)).BufferConst());
             });
}

// Three cases in a row on one record: a registered surface material class, a registered class that
// is no material, and a reference material. A class is unregistered before the next case, as it
// would otherwise still decide which object is made.
TEST_P(PqxMaterials, RegisteredMaterialClassAndReferencedMaterials)
{
    Material("A");
    // A class registered for material records that is a surface material makes the object.
    const KPqxClassId lClass = mManager->RegisterClass("ORVTSurfaceMaterialDefinition", KPqxSurfaceMaterial::ClassId,
                                                       KPqxSurfaceMaterial::Allocate);
    ReadEach([](int) { return "Phong"; },
             [&](int, KPqxSurfaceMaterial *m) {
                 ASSERT_NE(m, nullptr);
                 // The registered class takes precedence over the one the shading model would
                 // choose: "Phong" is only stored as text, and the object is not even a Lambert.
                 EXPECT_EQ(m->GetRuntimeClassId(), lClass);
                 EXPECT_FALSE(KPqxCast<KPqxSurfaceLambert>(m));
                 EXPECT_STREQ(m->ShadingModel.Get().BufferConst(), "Phong");
             });
    ASSERT_TRUE(mManager->UnregisterClass(lClass));

    // One that is not gives no material and leaves no object behind.
    const KPqxClassId lOther =
        mManager->RegisterClass("ORVTSurfaceMaterialDefinition", KPqxNull::ClassId, KPqxNull::Allocate);
    // Taken after the registration, so the comparison after both passes sees only objects made by
    // the reader.
    const int lObjects = mManager->GetObjectCount();
    // The object of the wrong class must be destroyed by the reader, since the caller gets null
    // and could not do it.
    ReadEach([](int) { return "Phong"; }, [](int, KPqxSurfaceMaterial *m) { EXPECT_EQ(m, nullptr); });
    EXPECT_EQ(mManager->GetObjectCount(), lObjects);
    ASSERT_TRUE(mManager->UnregisterClass(lOther));

    // A referenced material is cloned under the record's name, its shading model kept.
    KPqxSurfaceLambert *lReference = KPqxSurfaceLambert::Create(mManager, "library");
    // A model that fits neither the sub-type nor the class, so the check can tell that it was
    // copied from the reference.
    lReference->ShadingModel.Set(KString("custom"));
    lReference->DiffuseFactor.Set(0.25);
    // The sub-type still says "Phong", but the clone stays a Lambert like its reference: with a
    // reference given, the sub-type does not choose the class.
    ReadEach([](int) { return "Phong"; },
             [&](int i, KPqxSurfaceMaterial *m) {
                 ASSERT_NE(m, nullptr);
                 // A separate object is needed because the reader gives it the record's name,
                 // while the reference has to stay unchanged for the next record or pass.
                 EXPECT_NE(m, lReference);
                 EXPECT_FALSE(KPqxCast<KPqxSurfacePhong>(m));
                 ASSERT_TRUE(KPqxCast<KPqxSurfaceLambert>(m));
                 EXPECT_STREQ(m->GetName(), (KString("M") + KString(i)).BufferConst());
                 EXPECT_STREQ(m->ShadingModel.Get().BufferConst(), "custom");
                 EXPECT_DOUBLE_EQ(KPqxCast<KPqxSurfaceLambert>(m)->DiffuseFactor.Get(), 0.25);
             },
             lReference);
}

// Reads four records in one go and checks them by index. The conversion depends on the version
// stored in the material record, not on the version of the file, so both file versions give the
// same results.
TEST_P(PqxMaterials, OlderPropertiesAreConvertedBelowVersion102)
{
    // 0: version 101 with an opacity; 1: version 102 keeps the factor; 2: a Lambert of version
    // 100 ignores the older specular colour; 3: a Phong of version 100 takes every row.
    {
        PqxFixtureField &lRecord = Material("A");
        // Below 102 the opacity is turned round: 1 - 0.25 = 0.75 as transparency.
        lRecord.Field("Version").Int(101);
        PqxFixtureField &lProperties = Properties(lRecord);
        AddNumber(lProperties, "Opacity", 0.25);
    }
    {
        PqxFixtureField &lRecord = Material("B");
        // From 102 on "Opacity" is not converted. Had it been, the result would be 0.75 and not
        // the 0.5 stored as the factor.
        lRecord.Field("Version").Int(102);
        PqxFixtureField &lProperties = Properties(lRecord);
        AddNumber(lProperties, "Opacity", 0.25);
        AddNumber(lProperties, "TransparencyFactor", 0.5);
    }
    {
        PqxFixtureField &lRecord = Material("C");
        lRecord.Field("Version").Int(100);
        AddColor(Properties(lRecord), "Specular", 0.5, 0.5, 0.5);
    }
    {
        PqxFixtureField &lRecord = Material("D");
        lRecord.Field("Version").Int(100);
        PqxFixtureField &lProperties = Properties(lRecord);
        // The older names hold a colour without a factor, so the conversion has to set the factor
        // to 1 for the colour to keep its strength.
        AddColor(lProperties, "Diffuse", 1, 0, 0);
        AddColor(lProperties, "Specular", 0, 1, 0);
        AddNumber(lProperties, "Shininess", 20);
        AddNumber(lProperties, "Reflectivity", 0.3);
    }
    // Indexed like the records above, so a new record needs an entry here and a case in the
    // switch.
    const char *cSubTypes[] = {"Phong", "Phong", "Lambert", "Phong"};
    ReadEach([&](int i) { return cSubTypes[i]; },
             [&](int i, KPqxSurfaceMaterial *m) {
                 ASSERT_TRUE(KPqxCast<KPqxSurfaceLambert>(m));
                 auto *lLambert = KPqxCast<KPqxSurfaceLambert>(m);
                 // Null for record 2, which is a Lambert; only the last case uses it, after its
                 // own check.
                 auto *lPhong = KPqxCast<KPqxSurfacePhong>(m);
                 switch (i) {
                 case 0:
                     EXPECT_DOUBLE_EQ(lLambert->TransparencyFactor.Get(), 0.75);
                     break;
                 case 1:
                     EXPECT_DOUBLE_EQ(lLambert->TransparencyFactor.Get(), 0.5);
                     break;
                 case 2:
                     // Looked up by name because a Lambert has no such members. The conversion
                     // must not create the properties on it either.
                     EXPECT_EQ(lLambert->FindProperty("SpecularColor").IsValid(), false);
                     EXPECT_EQ(lLambert->FindProperty("SpecularFactor").IsValid(), false);
                     break;
                 // Index 3, the Phong: "Shininess" 20 becomes the exponent and "Reflectivity" 0.3
                 // the reflection factor, both unscaled.
                 default:
                     ASSERT_NE(lPhong, nullptr);
                     EXPECT_EQ(Color(lPhong->DiffuseColor), (std::vector<double>{1, 0, 0}));
                     EXPECT_DOUBLE_EQ(lPhong->DiffuseFactor.Get(), 1.0);
                     EXPECT_EQ(Color(lPhong->SpecularColor), (std::vector<double>{0, 1, 0}));
                     EXPECT_DOUBLE_EQ(lPhong->SpecularFactor.Get(), 1.0);
                     EXPECT_DOUBLE_EQ(lPhong->ShininessExponent.Get(), 20.0);
                     EXPECT_DOUBLE_EQ(lPhong->ReflectionFactor.Get(), 0.3);
                     break;
                 }
             });
}

// Runs each PqxMaterials test once for version 7100 and once for 6100.
INSTANTIATE_TEST_SUITE_P(Versions, PqxMaterials, testing::Values(7100, 6100));

/// Version-5 materials: records of the later layout (5800 binary) and material fields of a
/// geometry block in the older layout (text files of older section versions).
class PqxMaterials5 : public ShadingFixture
{
protected:
    // The version applies to records added through the fixture. Tests of the older layout build
    // their own PqxFixtureFile with a lower version.
    PqxMaterials5()
        : ShadingFixture(5800)
    {
    }
};

// The material fields sit directly in the geometry block and are read into materials the caller
// made. "Red" sets all fields, "Plain" only its version, so the second one shows the values used
// when a field is missing.
TEST_F(PqxMaterials5, OlderLayoutFields)
{
    for (const int lVersion : {2000, 3000}) {
        SCOPED_TRACE(lVersion);
        PqxFixtureFile lFile(lVersion);
        PqxFixtureField &lGeometry = lFile.Field("Geometry");
        PqxFixtureField &lRed = lGeometry.Field("Material").String("Material::Red");
        lRed.Field("ShadingModel").String("Blinn");
        lRed.Field("Ambient").Double(0.1).Double(0.2).Double(0.3);
        lRed.Field("Diffuse").Double(1).Double(0).Double(0);
        lRed.Field("Specular").Double(0.5).Double(0.5).Double(0.5);
        lRed.Field("Emissive").Double(0).Double(0).Double(1);
        lRed.Field("Shininess").Double(12.8);
        lRed.Field("Reflectivity").Double(0.5);
        // Alpha is an opacity, so 0.25 has to come back as a transparency of 1 - 0.25 = 0.75.
        lRed.Field("Alpha").Double(0.25);
        lGeometry.Field("Material").String("Material::Plain").Field("Version").Int(100);
        auto lReader = OpenOlderLayout(lFile);
        KPqxFile &lIn = *FileOf(*lReader);
        // The reader expects the file to stand inside the geometry block, where the "Material"
        // fields are found one after the other.
        ASSERT_TRUE(lIn.FieldReadBegin("Geometry") && lIn.FieldReadBlockBegin());
        // Created without a name so that "Red" and "Plain" can only come from the records, with
        // the "Material::" prefix removed.
        KPqxSurfacePhong *lMaterials[2] = {KPqxSurfacePhong::Create(mManager, ""),
                                           KPqxSurfacePhong::Create(mManager, "")};
        for (KPqxSurfacePhong *lMaterial : lMaterials) {
            ASSERT_TRUE(lIn.FieldReadBegin("Material"));
            EXPECT_TRUE(lReader->ReadMaterial(lMaterial));
            // Closes the current field so that the next FieldReadBegin finds the second material.
            lIn.FieldReadEnd();
        }
        KPqxSurfacePhong &lRedMaterial = *lMaterials[0];
        EXPECT_STREQ(lRedMaterial.GetName(), "Red");
        // This reader stores the model in lower case, so "Blinn" becomes "blinn". The readers of
        // versions 6 and 7 keep the spelling.
        EXPECT_STREQ(lRedMaterial.ShadingModel.Get().BufferConst(), "blinn");
        EXPECT_EQ(Color(lRedMaterial.AmbientColor), (std::vector<double>{0.1, 0.2, 0.3}));
        EXPECT_EQ(Color(lRedMaterial.DiffuseColor), (std::vector<double>{1, 0, 0}));
        EXPECT_EQ(Color(lRedMaterial.SpecularColor), (std::vector<double>{0.5, 0.5, 0.5}));
        EXPECT_EQ(Color(lRedMaterial.EmissiveColor), (std::vector<double>{0, 0, 1}));
        // The layout has colours only, so all four factors must be 1 to leave them unchanged.
        for (const auto *lFactor : {&lRedMaterial.AmbientFactor, &lRedMaterial.DiffuseFactor,
                                    &lRedMaterial.SpecularFactor, &lRedMaterial.EmissiveFactor})
            EXPECT_DOUBLE_EQ(lFactor->Get(), 1.0);
        // The scale of the shininess depends on the file version: 12.8 from the version 2000 file
        // is converted to 10, from the version 3000 file it is taken as it stands.
        EXPECT_DOUBLE_EQ(lRedMaterial.ShininessExponent.Get(), lVersion < 3000 ? 10.0 : 12.8);
        EXPECT_DOUBLE_EQ(lRedMaterial.ReflectionFactor.Get(), 0.5);
        EXPECT_EQ(Color(lRedMaterial.ReflectionColor), (std::vector<double>{1, 1, 1}));
        EXPECT_EQ(Color(lRedMaterial.TransparentColor), (std::vector<double>{1, 1, 1}));
        EXPECT_DOUBLE_EQ(lRedMaterial.TransparencyFactor.Get(), 0.75);
        EXPECT_STREQ(lMaterials[1]->GetName(), "Plain");
        // Without a "ShadingModel" field the material counts as "phong".
        EXPECT_STREQ(lMaterials[1]->ShadingModel.Get().BufferConst(), "phong");
    }
}

// The caller provides a Phong although the record says "Lambert": the reader changes the stored
// text, in lower case, but cannot change the class.
TEST_F(PqxMaterials5, LaterLayoutRecord)
{
    PqxFixtureField &lRecord = Record("Material", {"Material::M", ""}, {}, false);
    lRecord.Field("ShadingModel").String("Lambert");
    lRecord.Field("MultiLayer").Int(1);
    lRecord.Field("Properties").Field("Version").Int(100);
    auto lReader = Open<KPqxReaderNative5>(true);
    KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(mManager, "M");
    // The callable runs only for records that are found. If there were none, the checks after it
    // would fail, as the model would not be "lambert".
    ForEachRecord(*lReader, "Material", [&](int) { EXPECT_TRUE(lReader->ReadMaterial(lMaterial)); });
    EXPECT_STREQ(lMaterial->ShadingModel.Get().BufferConst(), "lambert");
    EXPECT_TRUE(lMaterial->MultiLayer.Get());
}

// Goes through ReadObjects instead of calling the readers directly, which shows that the three
// types are routed to their readers and the results entered in the name map.
TEST_F(PqxMaterials5, ObjectsSectionRowsCallTheReaders)
{
    Record("Material", {"Material::M", ""}, {}, false).Field("ShadingModel").String("Lambert");
    Record("Texture", {"Texture::T", ""}, {}, false).Field("TextureName").String("Texture::Wood");
    Record("Video", {"Video::V", ""}, {}, false).Field("UseMipMap").Int(1);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative5>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxObjectTypeEntries lTypes;
        for (const char *lType : {"Material", "Texture", "Video"})
            lTypes.push_back({lType, "", ""});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes));
        // Objects are found under the full name from the record. In version 5 the object is a
        // Phong even for the model "Lambert".
        auto *lMaterial = KPqxCast<KPqxSurfacePhong>(lReader->mObjectNameMap.Find("Material::M"));
        ASSERT_NE(lMaterial, nullptr);
        EXPECT_STREQ(lMaterial->ShadingModel.Get().BufferConst(), "lambert");
        KPqxObject *lTexture = lReader->mObjectNameMap.Find("Texture::T");
        ASSERT_NE(lTexture, nullptr);
        // The map key stays "Texture::T" while the object itself takes the name from
        // "TextureName".
        EXPECT_STREQ(lTexture->GetName(), "Wood");
        auto *lVideo = KPqxCast<KPqxVideo>(lReader->mObjectNameMap.Find("Video::V"));
        ASSERT_NE(lVideo, nullptr);
        EXPECT_TRUE(lVideo->GetUseMipMap());
        lReader->mObjectNameMap.clear();
    }
}

// Materials found in a geometry block end up in the material element of layer 0, in file order,
// and are connected to the scene. With the "Material" option off, none are added.
TEST_F(PqxMaterials5, GeometryMaterialsJoinLayerZero)
{
    PqxFixtureFile lFile(3000);
    PqxFixtureField &lGeometry = lFile.Field("Geometry");
    lGeometry.Field("Material").String("Material::A").Field("Alpha").Double(0.5);
    lGeometry.Field("Material").String("Material::B").Field("Alpha").Double(0.5);
    for (const bool lOption : {true, false}) {
        SCOPED_TRACE(lOption);
        // Set before the reader is opened, so it is in force for the whole read.
        SetPqxOption("Material", lOption);
        auto lReader = OpenOlderLayout(lFile);
        KPqxFile &lIn = *FileOf(*lReader);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
        // The mesh has to be in the scene, because that is how the materials can reach the scene
        // root checked at the end.
        lScene->GetRootProperty().ConnectSrcObject(lMesh);
        ASSERT_TRUE(lIn.FieldReadBegin("Geometry") && lIn.FieldReadBlockBegin());
        lReader->ReadGeometryMaterials(lMesh);
        KPqxLayer *lLayer = lMesh->GetLayer(0);
        if (!lOption) {
            // Either outcome is accepted: no layer at all, or a layer without a material element.
            EXPECT_TRUE(!lLayer || !lLayer->GetMaterials());
            continue;
        }
        ASSERT_NE(lLayer, nullptr);
        KPqxLayerElementMaterial *lElement = lLayer->GetMaterials();
        ASSERT_NE(lElement, nullptr);
        // Two materials with equal properties still give two entries; they are not merged.
        ASSERT_EQ(lElement->GetDirectArray().GetCount(), 2);
        EXPECT_STREQ(lElement->GetDirectArray().GetAt(0)->GetName(), "A");
        EXPECT_STREQ(lElement->GetDirectArray().GetAt(1)->GetName(), "B");
        // With more than one material the assignment is per polygon.
        EXPECT_EQ(lElement->GetMappingMode(), KPqxLayerElement::eBY_POLYGON);
        // Being in the layer element is not enough: the scene must know the materials as well.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(lScene->GetRootProperty().IsConnectedSrcObject(lElement->GetDirectArray().GetAt(i)));
    }
}

/// Layered textures, binding tables and operators, and the objects read by version and
/// property block only.
using PqxShadingObjects = VersionedShadingFixture;

// The number of blend modes decides the number of layers. Modes 30 and -1 are out of range and
// become 5. Alphas are used only in version 7, where 2.0 is limited to 1.0 and the missing third
// one is 1.0; in version 6 all of them are 1.0.
TEST_P(PqxShadingObjects, LayeredTextureModesAndAlphas)
{
    // Values one by one, and in version 7 also as arrays.
    PqxFixtureField &lLayered = Object("LayeredTexture", "L");
    lLayered.Field("BlendModes").Int(1).Int(30).Int(-1);
    lLayered.Field("Alphas").Double(0.5).Double(2.0);
    // Has an alpha but no blend modes, to show that alphas alone create no layer.
    Object("LayeredTexture", "Empty").Field("Alphas").Double(0.5);
    // Added last, so the array record has index 2 and the first two keep the same indexes in both
    // versions.
    if (Is7()) {
        PqxFixtureField &lArrays = Object("LayeredTexture", "A");
        lArrays.Field("BlendModes").Ints({1, 30, -1});
        lArrays.Field("Alphas").Doubles({0.5, 2.0});
    }
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        std::vector<KPqxLayeredTexture *> lTextures;
        const auto lRead = [&](auto &pReader, int) {
            // The textures are collected in record order: "L", "Empty" and, in version 7, "A".
            lTextures.push_back(KPqxLayeredTexture::Create(mManager, "L"));
            EXPECT_TRUE(pReader.ReadLayeredTexture(lTextures.back()));
        };
        ReadEachRecord("LayeredTexture", lBinary, lRead);
        // Must hold before the vector is indexed below.
        ASSERT_EQ(lTextures.size(), Is7() ? 3u : 2u);
        // Pairs of blend mode and alpha, one for each layer.
        const std::vector<std::pair<int, double>> lExpected =
            Is7() ? std::vector<std::pair<int, double>>{{1, 0.5}, {5, 1.0}, {5, 1.0}}
                  : std::vector<std::pair<int, double>>{{1, 1.0}, {5, 1.0}, {5, 1.0}};
        // Collects the layers through the public getters, so a wrong count, mode or alpha fails in
        // one comparison.
        const auto lLayersOf = [](const KPqxLayeredTexture *pTexture) {
            std::vector<std::pair<int, double>> lLayers;
            for (int i = 0; i < pTexture->GetLayerRecordCount(); ++i) {
                std::pair<int, double> lLayer;
                pTexture->GetTextureBlendMode(i, lLayer.first);
                pTexture->GetTextureAlpha(i, lLayer.second);
                lLayers.push_back(lLayer);
            }
            return lLayers;
        };
        EXPECT_EQ(lLayersOf(lTextures[0]), lExpected);
        if (Is7()) {
            // The array form must give the same layers as the values written one by one.
            EXPECT_EQ(lLayersOf(lTextures[2]), lExpected);
        }
        // Without "BlendModes" there are no layers.
        EXPECT_EQ(lTextures[1]->GetLayerRecordCount(), 0);
        // A texture connected later keeps the layer read for it.
        KPqxTexture *lTexture = KPqxLayeredTexture::Create(mManager, "source");
        // The layer data was read before any texture was connected. Connecting one must take over
        // layer 0 with its mode 1, not reset it or add another layer in front.
        lTextures[0]->GetRootProperty().ConnectSrcObject(lTexture);
        int lMode = -1;
        EXPECT_TRUE(lTextures[0]->GetTextureBlendMode(0, lMode));
        EXPECT_EQ(lMode, 1);
    }
}

// An entry holds source, source type, destination and destination type, in that order. Tables and
// operators share the layout and the base class, so both are checked by the same loop.
TEST_P(PqxShadingObjects, BindingEntries)
{
    for (const char *lType : {"BindingTable", "BindingOperator"}) {
        PqxFixtureField &lRecord = Object(lType, "B");
        lRecord.Field("Entry").String("a").String("int").String("b").String("float");
        // Cut short after the source: the entry must still be added, with the parts that are not
        // there left empty.
        lRecord.Field("Entry").String("c");
    }
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        std::vector<KPqxBindingTableBase *> lTables;
        ReadEachRecord("BindingTable", lBinary, [&](auto &r, int) {
            auto *lTable = KPqxBindingTable::Create(mManager, "T");
            lTables.push_back(lTable);
            EXPECT_TRUE(r.ReadBindingTable(lTable));
        });
        ReadEachRecord("BindingOperator", lBinary, [&](auto &r, int) {
            auto *lOperator = KPqxBindingOperator::Create(mManager, "O");
            lTables.push_back(lOperator);
            EXPECT_TRUE(r.ReadBindingOperator(lOperator));
        });
        // One table from the first read and one operator from the second, in each encoding.
        ASSERT_EQ(lTables.size(), 2u);
        for (KPqxBindingTableBase *lTable : lTables) {
            ASSERT_EQ(lTable->GetEntryCount(), 2u);
            const KPqxBindingTableEntry &lFirst = lTable->GetEntry(0);
            EXPECT_STREQ(lFirst.GetSource(), "a");
            // True asks for the type of the source, false for that of the destination.
            EXPECT_STREQ(lFirst.GetEntryType(true), "int");
            EXPECT_STREQ(lFirst.GetDestination(), "b");
            EXPECT_STREQ(lFirst.GetEntryType(false), "float");
            const KPqxBindingTableEntry &lSecond = lTable->GetEntry(1);
            EXPECT_STREQ(lSecond.GetSource(), "c");
            EXPECT_STREQ(lSecond.GetDestination(), "");
            EXPECT_STREQ(lSecond.GetEntryType(false), "");
        }
    }
}

// These five types have no fields of their own in this test. It is enough that the reader takes
// the version and the property block, which "Weight" proves.
TEST_P(PqxShadingObjects, VersionAndPropertyBlockObjects)
{
    // The records are written in the order in which lReadAll enters them below; keep the two in
    // step.
    for (const char *lType : {"ExposureControl", "Implementation", "Collection", "Document", "GlobalSettings"}) {
        PqxFixtureField &lRecord = Object(lType, "X");
        lRecord.Field("Version").Int(100);
        AddNumber(Properties(lRecord), "Weight", 2.0);
    }
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        std::vector<KPqxObject *> lObjects;
        // A generic callable, because the readers of versions 6 and 7 are different classes that
        // offer the same methods.
        const auto lReadAll = [&](auto &r) {
            KPqxFile &lFile = *FileOf(r);
            ASSERT_TRUE(lFile.FieldReadBegin("Objects") && lFile.FieldReadBlockBegin());
            // The readers called here expect the file to be inside the record's block, so the
            // field and its block are opened for them.
            const auto lEnter = [&](const char *pType) {
                EXPECT_TRUE(lFile.FieldReadBegin(pType) && lFile.FieldReadBlockBegin()) << pType;
            };
            // Closes in reverse order of lEnter, block first and then field, so the next type can
            // be looked up in "Objects".
            const auto lLeave = [&] {
                lFile.FieldReadBlockEnd();
                lFile.FieldReadEnd();
            };
            auto *lExposure = KPqxExposureControl::Create(mManager, "X");
            lEnter("ExposureControl");
            EXPECT_TRUE(r.ReadExposureControl(lExposure));
            lLeave();
            auto *lImplementation = KPqxImplementation::Create(mManager, "X");
            lEnter("Implementation");
            EXPECT_TRUE(r.ReadImplementation(lImplementation));
            lLeave();
            auto *lCollection = KPqxCollection::Create(mManager, "X");
            lEnter("Collection");
            EXPECT_TRUE(r.ReadCollection(lCollection));
            lLeave();
            auto *lDocument = KPqxDocument::Create(mManager, "X");
            lEnter("Document");
            EXPECT_TRUE(r.ReadDocument(lDocument));
            lLeave();
            lEnter("GlobalSettings");
            // The settings are read into the object the scene already has; the other four objects
            // are created for the test.
            EXPECT_TRUE(r.ReadGlobalSettings(lScene->GetGlobalSettings()));
            lLeave();
            // Gathered in one list, so the property check after the branch works for both
            // versions.
            lObjects = {lExposure, lImplementation, lCollection, lDocument, lScene->GetGlobalSettings()};
        };
        if (Is7()) {
            auto lReader = Open<KPqxReaderNative7>(lBinary);
            lReadAll(*lReader);
        } else {
            auto lReader = Open<KPqxReaderNative6>(lBinary);
            lReadAll(*lReader);
        }
        for (KPqxObject *lObject : lObjects)
            EXPECT_DOUBLE_EQ(Number(lObject, "Weight"), 2.0) << lObject->GetName();
    }
}

// The same routing for versions 6 and 7: ReadObjects must find the reader for each type and store
// the results where later steps look them up.
TEST_P(PqxShadingObjects, ObjectsSectionRowsCallTheReaders)
{
    Object("Material", "M").Field("ShadingModel").String("Lambert");
    Object("Texture", "T").Field("TextureName").String("Texture::Wood");
    Object("LayeredTexture", "L").Field("BlendModes").Int(2).Int(40);
    Object("Video", "V").Field("UseMipMap").Int(1);
    AddNumber(Properties(Object("GlobalSettings", "G")), "Weight", 2.0);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        // The object of the record with the index among the records (its id in version 7).
        std::function<KPqxObject *(int, const char *)> lObject;
        // Declared outside the branch because lObject refers to the reader by reference and is
        // called after the branch has ended.
        Owned<KPqxReaderNative7> lReader7;
        Owned<KPqxReaderNative6> lReader6;
        if (Is7()) {
            lReader7 = Open<KPqxReaderNative7>(lBinary);
            std::vector<KString> lTypes = Types({"Material", "Texture", "LayeredTexture", "Video", "GlobalSettings"});
            ASSERT_TRUE(lReader7->ReadObjects(lScene, lTypes, nullptr));
            // Ids start at 1 in record order, so index 0 is object 1. The name is not needed here.
            lObject = [&](int pIndex, const char *) { return lReader7->GetObjectById(pIndex + 1); };
        } else {
            lReader6 = Open<KPqxReaderNative6>(lBinary);
            KPqxObjectTypeEntries lTypes;
            for (const char *lType : {"Material", "Texture", "LayeredTexture", "Video", "GlobalSettings"})
                lTypes.push_back({lType, "", ""});
            ASSERT_TRUE(lReader6->ReadObjects(lScene, lTypes, nullptr));
            // Version 6 has no ids in use here, so the object is looked up by its full name and
            // the index is ignored.
            lObject = [&](int, const char *pFullName) { return lReader6->mObjectNameMap.Find(pFullName); };
        }
        auto *lMaterial = KPqxCast<KPqxSurfaceLambert>(lObject(0, "Material::M"));
        ASSERT_NE(lMaterial, nullptr);
        // Unlike in version 5, the model "Lambert" really gives a Lambert and not a Phong.
        EXPECT_FALSE(KPqxCast<KPqxSurfacePhong>(lMaterial));
        EXPECT_STREQ(lMaterial->ShadingModel.Get().BufferConst(), "Lambert");
        KPqxObject *lTexture = lObject(1, "Texture::T");
        ASSERT_NE(lTexture, nullptr);
        EXPECT_STREQ(lTexture->GetName(), "Wood");
        auto *lLayered = KPqxCast<KPqxLayeredTexture>(lObject(2, "LayeredTexture::L"));
        ASSERT_NE(lLayered, nullptr);
        int lMode = -1;
        EXPECT_EQ(lLayered->GetLayerRecordCount(), 2);
        EXPECT_TRUE(lLayered->GetTextureBlendMode(1, lMode));
        // The second layer was stored as 40, which is out of range and becomes 5.
        EXPECT_EQ(lMode, 5);
        auto *lVideo = KPqxCast<KPqxVideo>(lObject(3, "Video::V"));
        ASSERT_NE(lVideo, nullptr);
        EXPECT_TRUE(lVideo->GetUseMipMap());
        // The record is named "G", yet its properties must arrive in the scene's own settings
        // object.
        EXPECT_DOUBLE_EQ(Number(lScene->GetGlobalSettings(), "Weight"), 2.0);
    }
}

// Runs each PqxShadingObjects test for versions 7100 and 6100, which is what Is7 tells apart.
INSTANTIATE_TEST_SUITE_P(Versions, PqxShadingObjects, testing::Values(7100, 6100));

/// Version-6 binding tables with embedded description files.
class PqxShadingObjects6 : public ShadingFixture
{
protected:
    // Fixed to 6100, as these tests use only the version-6 reader.
    PqxShadingObjects6()
        : ShadingFixture(6100)
    {
    }

    // Adds one "File" block. With null content the block has names but nothing to extract, which
    // stands for a file that was not embedded.
    void File(PqxFixtureField &pRecord, const char *pName, const char *pContent)
    {
        PqxFixtureField &lFile = pRecord.Field("File");
        lFile.Field("Filename").String(pName);
        lFile.Field("RelativeFilename").String(pName);
        if (pContent)
            lFile.Field("Content").Raw(pContent);
    }
};

// Embedded files are written to a media folder next to the scene file, and the table's two paths
// are then set to the extracted files. If nothing is extracted, the paths stay as they were.
TEST_F(PqxShadingObjects6, BindingTableFilesAreExtractedAndNamed)
{
    // 0: only the second of two files extracts; 1: both do; 2: none does.
    PqxFixtureField &lSecondOnly = Record("BindingTable", {"BindingTable::A", ""}, {}, false);
    File(lSecondOnly, "missing.xml", nullptr);
    File(lSecondOnly, "desc.xml", "<a/>");
    PqxFixtureField &lBoth = Record("BindingTable", {"BindingTable::B", ""}, {}, false);
    File(lBoth, "one.xml", "1");
    // Stored with a folder in its name; only "two.xml" may remain, directly inside the media
    // folder.
    File(lBoth, "sub/two.xml", "22");
    PqxFixtureField &lNone = Record("BindingTable", {"BindingTable::C", ""}, {}, false);
    File(lNone, "missing.xml", nullptr);
    auto lReader = Open<KPqxReaderNative6>(true);
    // The folder takes the name of the file that was read, with the extension "pqm".
    const std::string lMedia = mFolder.File("objects1b.pqm");
    std::vector<KPqxBindingTable *> lTables;
    ForEachRecord(*lReader, "BindingTable", [&](int) {
        lTables.push_back(KPqxBindingTable::Create(mManager, "T"));
        // A starting value that shows whether the reader touched the path: it must be replaced for
        // the first two tables and survive for the third.
        lTables.back()->DescAbsoluteURL.Set(KString("kept"));
        lTables.back()->DescRelativeURL.Set(KString("kept"));
        EXPECT_TRUE(lReader->ReadBindingTable(lTables.back()));
    });
    ASSERT_EQ(lTables.size(), 3u);
    const auto lText = [](const KPqxBindingTable::Text &pProperty) { return std::string(pProperty.Get()); };
    // The file without content is skipped entirely and leaves no separator in front of "desc.xml".
    EXPECT_EQ(lText(lTables[0]->DescAbsoluteURL), lMedia + "/desc.xml");
    EXPECT_EQ(lText(lTables[0]->DescRelativeURL), "objects1b.pqm/desc.xml");
    // Several extracted files are joined with "|" in record order, and the absolute and relative
    // lists have the same order.
    EXPECT_EQ(lText(lTables[1]->DescAbsoluteURL), lMedia + "/one.xml|" + lMedia + "/two.xml");
    EXPECT_EQ(lText(lTables[1]->DescRelativeURL), "objects1b.pqm/one.xml|objects1b.pqm/two.xml");
    EXPECT_EQ(lText(lTables[2]->DescAbsoluteURL), "kept");
    EXPECT_EQ(lText(lTables[2]->DescRelativeURL), "kept");
    // Reads the file from disk, since the paths alone do not prove that the content was written.
    // Binary mode avoids any conversion of the bytes.
    std::ifstream lTwo(lMedia + "/two.xml", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lTwo), {}), "22");
}

// Another object made up of a version and properties only; the value 2.0 can reach the node only
// through the record's property block.
TEST_F(PqxShadingObjects6, GenericNodeReadsItsProperties)
{
    PqxFixtureField &lRecord = Record("GenericNode", {"GenericNode::G", ""}, {{"Weight", 2.0}});
    lRecord.Field("Version").Int(100);
    auto lReader = Open<KPqxReaderNative6>(true);
    KPqxGenericNode *lNode = KPqxGenericNode::Create(mManager, "G");
    ForEachRecord(*lReader, "GenericNode", [&](int) { EXPECT_TRUE(lReader->ReadGenericNode(lNode)); });
    EXPECT_DOUBLE_EQ(Number(lNode, "Weight"), 2.0);
}

} // namespace
} // namespace pqxsdk_2012_0::test
