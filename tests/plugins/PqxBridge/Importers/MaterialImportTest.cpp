// Imported Lambert and Phong materials as standard materials, and their textures as layers
// of the channels the colour properties map to.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/MaterialImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"

#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "Color.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Shadercoat/AttributeSurfaceColor.h"
#include "StandardMaterial/KVStandardMaterial.h"
#include "Stratasheet/TextureChannel.h"
#include "app/KernelFolders.h"
#include "support/ClassRegistryScope.h"
#include "support/paint/PaintTestMaterial.h"
#include "texture/KalvexTexturePool.h"

#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTextures.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kalvex::test::pqxmaterials {

using pqxsdk_2012_0::KPqxFileTexture;
using pqxsdk_2012_0::KPqxLayeredTexture;
using pqxsdk_2012_0::KPqxSurfaceLambert;
using pqxsdk_2012_0::KPqxSurfacePhong;
using pqxsdk_2012_0::pqxDouble3;

class PqxMaterialImport : public PqxImportFixture
{
protected:
    // The volatile pointer keeps the compiler from dropping the reference to the standard
    // material's class, which has to be on the class list that the importer walks.
    PqxMaterialImport() { [[maybe_unused]] const ClassDesc *volatile pClass = KVStandardMaterial::StaticClass(); }
    // The project folder is set through a free function and would outlive the fixture, so it is
    // emptied here before another test can see a folder that has been deleted.
    ~PqxMaterialImport() override { detail::SetProjectFilesDirectory(QString()); }

    // Runs the whole import through the importer that m_cData supplies. The result is null both
    // when the import fails and when it yields something other than a material; otherwise the
    // caller owns it.
    std::unique_ptr<Material> ImportMaterial(KPqxSurfaceLambert *pSource)
    {
        return std::unique_ptr<Material>(dynamic_cast<Material *>(m_cData.Importer<MaterialImporter>(pSource)->Get(pSource, m_cData)));
    }
    // A missing attribute, or one of another type, gives -1 in all four components. No test
    // expects that value, so the comparison fails instead of a null pointer being used.
    static Color SurfaceColor(Material &cMaterial, const char *pName)
    {
        auto *pColor = dynamic_cast<AttributeSurfaceColor *>(cMaterial.AttributeByID(QLatin1String(pName)));
        return pColor ? pColor->GetColor() : Color(-1.0f, -1.0f, -1.0f, -1.0f);
    }
    // Compares exactly, without a tolerance, so expected values must be rounded the same way as
    // the imported ones. Alpha has to be 1 whatever the source colour was.
    static void ExpectColor(Material &cMaterial, const char *pName, float r, float g, float b)
    {
        SCOPED_TRACE(pName);
        const Color cColor = SurfaceColor(cMaterial, pName);
        EXPECT_EQ(cColor.r, r);
        EXPECT_EQ(cColor.g, g);
        EXPECT_EQ(cColor.b, b);
        EXPECT_EQ(cColor.a, 1.0f);
    }
    // Falls back to T() when the attribute is missing or holds another type. A match with any
    // other value, such as 0.75 for the reflectivity, also proves that the attribute exists.
    template <class T>
    static T MaterialValue(Material &cMaterial, const char *pName)
    {
        auto *pValue = dynamic_cast<AttributeInstance<T> *>(cMaterial.AttributeByID(QLatin1String(pName)));
        return pValue ? pValue->Value() : T();
    }
};

TEST_F(PqxMaterialImport, ColoursAreScaledByTheirFactorsAndPhongAddsItsShading)
{
    // An untouched material supplies the values expected wherever a Lambert source has nothing to
    // import.
    KVStandardMaterial cDefaults;
    // The product is formed in double and rounded to float once, because ExpectColor allows no
    // difference in the last bit. The value is 0.4.
    const float fProduct = float(0.5 * 0.8);
    struct GlossRow
    {
        double m_fShininess;
        float m_fGloss;
    };
    // The rows fit (shininess - 2) / 98 with a floor of 0.01. So 100 gives 98 / 98 = 1 and 198
    // gives 196 / 98 = 2, which shows that there is no cap at 1. A shininess of 2 gives 0, and 0
    // gives a negative value; both are raised to 0.01.
    for (const GlossRow &cRow : {GlossRow{0.0, 0.01f}, GlossRow{2.0, 0.01f}, GlossRow{100.0, 1.0f}, GlossRow{198.0, 2.0f}})
    {
        SCOPED_TRACE(cRow.m_fShininess);
        KPqxSurfacePhong *pPhong = KPqxSurfacePhong::Create(m_pPqxScene, "shiny");
        // Three different components show a swapped channel: scaled by 0.8 they become 0.4, 0.2
        // and 0.8.
        pPhong->SpecularColor.Set(pqxDouble3{{0.5, 0.25, 1.0}});
        pPhong->SpecularFactor.Set(0.8);
        pPhong->ShininessExponent.Set(cRow.m_fShininess);
        pPhong->ReflectionFactor.Set(0.75);
        std::unique_ptr<Material> pMaterial = ImportMaterial(pPhong);
        ASSERT_NE(pMaterial, nullptr);
        EXPECT_EQ(pMaterial->Name(), QStringLiteral("shiny"));
        ExpectColor(*pMaterial, "Specular", fProduct, float(0.25 * 0.8), float(1.0 * 0.8));
        ExpectColor(*pMaterial, "Gloss", cRow.m_fGloss, cRow.m_fGloss, cRow.m_fGloss);
        EXPECT_EQ(MaterialValue<float>(*pMaterial, "reflectivity"), 0.75f);
        EXPECT_EQ(MaterialValue<QString>(*pMaterial, "envmap"), QString());
    }

    KPqxSurfaceLambert *pLambert = KPqxSurfaceLambert::Create(m_pPqxScene, "matte");
    pLambert->DiffuseColor.Set(pqxDouble3{{0.5, 0.5, 0.5}});
    pLambert->DiffuseFactor.Set(0.8);
    // The zeros sit in different places here and in the bump colour, so a colour that landed in
    // the wrong attribute would not match.
    pLambert->EmissiveColor.Set(pqxDouble3{{0.5, 0.0, 0.5}});
    pLambert->EmissiveFactor.Set(0.8);
    pLambert->Bump.Set(pqxDouble3{{0.0, 0.5, 0.0}});
    pLambert->BumpFactor.Set(0.8);
    std::unique_ptr<Material> pMaterial = ImportMaterial(pLambert);
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(pMaterial->Name(), QStringLiteral("matte"));
    ExpectColor(*pMaterial, "Diffuse", fProduct, fProduct, fProduct);
    ExpectColor(*pMaterial, "Incandescence", fProduct, 0.0f, fProduct);
    ExpectColor(*pMaterial, "Bump Map", 0.0f, fProduct, 0.0f);
    // Lambert has no specular or gloss part, so these attributes must still hold the defaults, and
    // so must the reflectivity below.
    for (const char *pName : {"Specular", "Gloss"})
    {
        const Color cDefault = SurfaceColor(cDefaults, pName);
        ExpectColor(*pMaterial, pName, cDefault.r, cDefault.g, cDefault.b);
    }
    EXPECT_EQ(MaterialValue<float>(*pMaterial, "reflectivity"), MaterialValue<float>(cDefaults, "reflectivity"));
    EXPECT_EQ(MaterialValue<QString>(*pMaterial, "envmap"), QString());
    EXPECT_FALSE(m_cData.m_bProblems);
}

TEST_F(PqxMaterialImport, WithoutTheStandardMaterialClassTheImportFailsAndSaysSo)
{
    KPqxSurfaceLambert *pLambert = KPqxSurfaceLambert::Create(m_pPqxScene, "matte");
    // Declared outside the braces so that the result outlives the shortened class list and is
    // checked after it.
    std::unique_ptr<Material> pMaterial;
    {
        // The walk starts behind the standard material's class: as if it was never registered.
        ClassRegistryScope cScope;
        // The import has to run while the head of the list is moved. Classes listed ahead of the
        // standard material are hidden along with it.
        ClassDesc::s_pFirst = KVStandardMaterial::StaticClass()->Next();
        pMaterial = ImportMaterial(pLambert);
    }
    EXPECT_EQ(pMaterial, nullptr);
    // The report uses the same "class - name" form as other failed imports, and the caller gets
    // null instead of a material of some other class.
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Fatal error importing: KPqxSurfaceLambert - matte\n"));
    EXPECT_TRUE(m_cData.m_bProblems);
}

TEST_F(PqxMaterialImport, TheEnvironmentMapIsTheReflectionsFileOrItsNameInTheProjectFolder)
{
    QTemporaryDir cRoot;
    const QString sPresent = cRoot.filePath(QStringLiteral("sky.png"));
    // Only the file's existence matters to the lookup, so an empty one will do.
    QFile(sPresent).open(QIODevice::WriteOnly);
    // The path given is that of a scene file, and the folder part is what counts: the second row
    // expects its map directly under cRoot, not under "scene.kvx".
    detail::SetProjectFilesDirectory(cRoot.filePath(QStringLiteral("scene.kvx")));
    struct EnvironmentRow
    {
        const char *m_pCase;
        QString m_sFile;
        const char *m_pRelative;
        QString m_sExpected;
    };
    // In the first row the full name wins because that file exists, although the relative name
    // points elsewhere. In the second it does not exist, so the relative name is appended to the
    // project folder with its backslashes turned into slashes. That result is returned even though
    // no such file exists either.
    const EnvironmentRow aRows[] = {
        {"the file exists", sPresent, "other\\sky.png", sPresent},
        {"the file is missing", cRoot.filePath(QStringLiteral("gone.png")), "maps\\env\\gone.png",
         cRoot.path() + QStringLiteral("/maps/env/gone.png")},
    };
    for (const EnvironmentRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        KPqxSurfacePhong *pPhong = KPqxSurfacePhong::Create(m_pPqxScene, "mirror");
        KPqxFileTexture *pTexture = KPqxFileTexture::Create(m_pPqxScene, "reflection");
        pTexture->SetFileName(cRow.m_sFile.toUtf8().constData());
        pTexture->SetRelativeFileName(cRow.m_pRelative);
        pPhong->ReflectionColor.ConnectSrcObject(pTexture);
        // The lookup is checked by itself before the full import, so a failure shows whether
        // finding the name or storing it in the material went wrong.
        EXPECT_EQ(MaterialImporter::ReflectionFileName(*pPhong), cRow.m_sExpected);
        std::unique_ptr<Material> pMaterial = ImportMaterial(pPhong);
        ASSERT_NE(pMaterial, nullptr);
        EXPECT_EQ(MaterialValue<QString>(*pMaterial, "envmap"), cRow.m_sExpected);
    }

    // Without a reflection texture the map stays empty.
    EXPECT_EQ(MaterialImporter::ReflectionFileName(*KPqxSurfacePhong::Create(m_pPqxScene, "bare")), QString());
}

/// A material importer whose texture imports are recorded and add one layer each.
class RecordingMaterialImporter : public MaterialImporter
{
public:
    // One entry per call, in call order: the kind of texture, its name and the channel index, for
    // example "file bumps 2".
    std::vector<std::string> m_aCalls;

protected:
    void ImportFileTextureInto(KPqxFileTexture *pTexture, unsigned iChannel, Material *pMaterial,
                               PqxImportData &) override
    {
        m_aCalls.push_back("file " + std::string(pTexture->GetName()) + " " + std::to_string(iChannel));
        // The extra layer matters to the caller: a channel starts with one layer, and only
        // channels with more than one are considered when the active layer is chosen. The channel
        // must be a LayerContainer, as the cast is not checked.
        dynamic_cast<LayerContainer *>(pMaterial->Texture(iChannel))->CreateLayer();
    }
    void ImportLayeredTextureInto(KPqxLayeredTexture *pTexture, unsigned iChannel, Material *pMaterial,
                                  PqxImportData &) override
    {
        // A layered texture is handed over as a whole, so it leaves one entry and one layer
        // however many textures it holds.
        m_aCalls.push_back("layered " + std::string(pTexture->GetName()) + " " + std::to_string(iChannel));
        dynamic_cast<LayerContainer *>(pMaterial->Texture(iChannel))->CreateLayer();
    }
};

TEST_F(PqxMaterialImport, TexturesReachTheChannelsTheirPropertiesMapTo)
{
    // As in the fixture's constructor, the volatile pointers keep these two classes referenced,
    // here for the texture pool and the channels.
    [[maybe_unused]] const ClassDesc *volatile pPool = KalvexTexturePool::StaticClass();
    [[maybe_unused]] const ClassDesc *volatile pChannel = TextureChannel::StaticClass();
    PaintTestMaterial cMaterial;
    // The order fixes the indices used below: Gloss is 0, Diffuse 1, Bump Map 2 and Opacity 3.
    for (const char *pName : {"Gloss", "Diffuse", "Bump Map", "Opacity"})
        ASSERT_NE(cMaterial.AddChannel(QLatin1String(pName)), nullptr);
    auto Layers = [&](unsigned i) { return dynamic_cast<LayerContainer *>(cMaterial.Texture(i)); };
    // The opacity channel already holds three layers with its top one active.
    Layers(3)->CreateLayer();
    Layers(3)->CreateLayer();
    Layers(3)->SetActiveLayer(Layers(3)->Layer(2));
    Layer *pKept = Layers(3)->ActiveLayer();

    KPqxSurfaceLambert *pLambert = KPqxSurfaceLambert::Create(m_pPqxScene, "painted");
    // The stack holds two file textures, yet the expected calls contain only the stack itself. Its
    // members are the business of the layered import, not of the channel mapping.
    KPqxLayeredTexture *pStack = KPqxLayeredTexture::Create(m_pPqxScene, "stack");
    pStack->GetRootProperty().ConnectSrcObject(KPqxFileTexture::Create(m_pPqxScene, "under"));
    pStack->GetRootProperty().ConnectSrcObject(KPqxFileTexture::Create(m_pPqxScene, "over"));
    pLambert->DiffuseColor.ConnectSrcObject(pStack);
    pLambert->Bump.ConnectSrcObject(KPqxFileTexture::Create(m_pPqxScene, "bumps"));
    // The material has no "Incandescence" and no "Normal Map" channel.
    pLambert->EmissiveColor.ConnectSrcObject(KPqxFileTexture::Create(m_pPqxScene, "glow"));
    // The bump channel does exist, so this also shows that a normal map is skipped when its own
    // channel is missing and is not put into "Bump Map".
    pLambert->NormalMap.ConnectSrcObject(KPqxFileTexture::Create(m_pPqxScene, "normals"));

    RecordingMaterialImporter cImporter;
    cImporter.ImportTextureChannels(pLambert, &cMaterial, m_cData);
    EXPECT_EQ(cImporter.m_aCalls, (std::vector<std::string>{"layered stack 1", "file bumps 2"}));
    // Gloss has one layer and is passed over. Diffuse now has two, so its layer 1 becomes active
    // and the search ends there, which is why the bump and opacity channels keep their active
    // layers.
    EXPECT_EQ(Layers(1)->ActiveLayer(), Layers(1)->Layer(1)) << "the first channel of more than one layer";
    EXPECT_NE(Layers(2)->ActiveLayer(), Layers(2)->Layer(1)) << "later channels keep theirs";
    EXPECT_EQ(Layers(3)->ActiveLayer(), pKept);

    // A channel whose property brought no texture counts as well.
    RecordingMaterialImporter cBare;
    // Puts the bottom layer back as the active one, so that the next import has a change to make.
    // The two layers from the first import are still there.
    Layers(1)->SetActiveLayer(Layers(1)->Layer(0));
    cBare.ImportTextureChannels(KPqxSurfaceLambert::Create(m_pPqxScene, "bare"), &cMaterial, m_cData);
    EXPECT_TRUE(cBare.m_aCalls.empty());
    EXPECT_EQ(Layers(1)->ActiveLayer(), Layers(1)->Layer(1));
    EXPECT_EQ(Layers(3)->ActiveLayer(), pKept);
}

TEST_F(PqxMaterialImport, EveryMappedPropertyReachesItsChannelOfTheStandardMaterial)
{
    [[maybe_unused]] const ClassDesc *volatile pPool = KalvexTexturePool::StaticClass();
    [[maybe_unused]] const ClassDesc *volatile pChannel = TextureChannel::StaticClass();
    KPqxSurfacePhong *pPhong = KPqxSurfacePhong::Create(m_pPqxScene, "painted");
    // The rows must stand in the order of the standard material's channels, because the loop below
    // compares row i with channel i.
    struct PropertyRow
    {
        pqxsdk_2012_0::KPqxProperty *m_pProperty;
        const char *m_pChannel;
    };
    const PropertyRow aRows[] = {{&pPhong->DiffuseColor, "Diffuse"},
                                 {&pPhong->Bump, "Bump Map"},
                                 {&pPhong->NormalMap, "Normal Map"},
                                 {&pPhong->EmissiveColor, "Incandescence"},
                                 {&pPhong->TransparentColor, "Opacity"},
                                 {&pPhong->VectorDisplacementColor, "Vector Displacement Map"},
                                 {&pPhong->SpecularColor, "Specular"},
                                 {&pPhong->ShininessExponent, "Gloss"},
                                 {&pPhong->ReflectionFactor, "Reflection Mask"}};
    // Each texture is named after the channel it should reach, so a recorded call shows both the
    // intended channel and the one actually used.
    for (const PropertyRow &cRow : aRows)
        cRow.m_pProperty->ConnectSrcObject(KPqxFileTexture::Create(m_pPqxScene, cRow.m_pChannel));

    RecordingMaterialImporter cImporter;
    // Create is called on the local recording importer, since an importer obtained from m_cData
    // would not record anything. The new node belongs to the test.
    std::unique_ptr<Node> pNode(cImporter.Create(pPhong, m_cData));
    auto *pMaterial = dynamic_cast<KVStandardMaterial *>(pNode.get());
    ASSERT_NE(pMaterial, nullptr);
    // Has to hold before the loop reads channels by index. It also fails when the material gains a
    // channel that has no row here.
    ASSERT_EQ(pMaterial->TextureCount(), std::size(aRows));
    std::vector<std::string> aExpected;
    for (unsigned i = 0; i < std::size(aRows); ++i)
    {
        SCOPED_TRACE(aRows[i].m_pChannel);
        EXPECT_EQ(pMaterial->Texture(i)->Name(), QLatin1String(aRows[i].m_pChannel));
        aExpected.push_back("file " + std::string(aRows[i].m_pChannel) + " " + std::to_string(i));
    }
    std::vector<std::string> aCalls = cImporter.m_aCalls;
    // The order in which properties are visited is not part of the contract, only the pairing of
    // texture and channel, so both lists are sorted before they are compared.
    std::sort(aCalls.begin(), aCalls.end());
    std::sort(aExpected.begin(), aExpected.end());
    EXPECT_EQ(aCalls, aExpected) << "each texture in the channel of its property's name";
    EXPECT_FALSE(m_cData.m_bProblems);
}

} // namespace kalvex::test::pqxmaterials
