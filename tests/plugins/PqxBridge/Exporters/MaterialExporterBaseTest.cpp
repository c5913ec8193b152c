// The material exporter base: Phong values from the standard and the image-based material, the
// grey material for other classes and for unusable attributes, and the channel textures on the
// Phong's properties with the flatten rule.
#include "ChannelExportFixture.h"

#include "AttributeInstance.h"
#include "Shadercoat/AttributeSurfaceColor.h"
#include "StandardMaterial/KVStandardMaterial.h"
#include "support/ClassRegistryScope.h"

#include "core/values/KPqxTypes.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test::pqxmaterialbase {

namespace {

using pqxsdk_2012_0::KPqxSurfacePhong;
using pqxsdk_2012_0::pqxDouble3;

/// A material answering to a class of the test's choice with the attributes the test adds.
class ClassedTestMaterial : public PaintTestMaterial
{
public:
    // Borrows the descriptor without owning it, so the descriptor has to outlive the material. The
    // name "Skin" set here appears again in the log lines the tests expect.
    explicit ClassedTestMaterial(const ClassDesc *pClass) : m_pClass(pClass) { SetName(QStringLiteral("Skin")); }
    // The exporter sees the class chosen by the test, while the C++ type stays PaintTestMaterial.
    // One C++ class can thus pose as an image-based or an unsupported material.
    const ClassDesc *RuntimeClass() const override { return m_pClass; }

    // Builds an attribute of type A with this material as its first constructor argument, forwards
    // the rest and keeps ownership. The returned reference stays good when more attributes are
    // added, because the vector moves the owning pointers and not the attributes.
    template <class A, class... Args>
    A &AddAttribute(Args &&...aArgs)
    {
        auto pAttribute = std::make_unique<A>(this, std::forward<Args>(aArgs)...);
        // Taken before the move below, after which pAttribute is null.
        A &cAttribute = *pAttribute;
        m_aAttributes.push_back(std::move(pAttribute));
        return cAttribute;
    }
    /// The attributes an image-based material has, with its normal-map flag set; all but the
    /// one left out.
    void AddImageBasedAttributes(const QString &sLeftOut = QString())
    {
        // Adds one surface colour unless its ID is the one left out. With the default empty
        // sLeftOut no ID matches, so the complete set is added.
        const auto fColour = [&](const char *pID, const Color &cColour) {
            if (sLeftOut != QLatin1String(pID))
                AddAttribute<AttributeSurfaceColor>(QString::fromLatin1(pID), cColour);
        };
        fColour("Diffuse", Color(0.1f, 0.2f, 0.3f, 1.0f));
        fColour("Specular", Color(0.4f, 0.5f, 0.6f, 1.0f));
        fColour("Gloss", Color(0.0f, 0.0f, 0.0f, 1.0f));
        fColour("Bump Value", Color(0.7f, 0.8f, 0.9f, 1.0f));
        if (sLeftOut != QLatin1String("reflectivity"))
            AddAttribute<AttributeInstance<float>>(QStringLiteral("reflectivity"), 0.5f);
        if (sLeftOut != QLatin1String("envmap"))
            AddAttribute<AttributeInstance<QString>>(QStringLiteral("envmap"));
        if (sLeftOut != QLatin1String("normalmap"))
            AddAttribute<AttributeInstance<bool>>(QStringLiteral("normalmap"), true);
    }

private:
    const ClassDesc *m_pClass;
    // Destroyed before the PaintTestMaterial base, so the attributes go while the node they were
    // constructed on still exists.
    std::vector<std::unique_ptr<Attribute>> m_aAttributes;
};

pqxDouble3 PhongColour(const KPqxSurfacePhong &cPhong, const char *pProperty)
{
    // Looks the property up by its name string, so a table row can name any Phong property without
    // a matching C++ member.
    return cPhong.FindProperty(pProperty).Get<pqxDouble3>(pqxsdk_2012_0::ePqxDouble3);
}

double PhongNumber(const KPqxSurfacePhong &cPhong, const char *pProperty)
{
    return cPhong.FindProperty(pProperty).Get<double>(pqxsdk_2012_0::ePqxDouble);
}

// Compares the three components one by one within 1e-6. The tolerance is needed because colours
// pass through floats: 0.9f widened to double is about 0.89999998, not 0.9.
void ExpectPhongColour(const KPqxSurfacePhong &cPhong, const char *pProperty, const pqxDouble3 &cExpected)
{
    const pqxDouble3 cColour = PhongColour(cPhong, pProperty);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(cColour[i], cExpected[i], 1e-6) << pProperty << " " << i;
}

void SetMaterialText(Node &cMaterial, const char *pAttribute, const char *pText)
{
    // The lookup result is used directly, so pAttribute must be an ID the material has.
    cMaterial.AttributeByID(QLatin1String(pAttribute))->SetFromString(QLatin1String(pText));
}

} // namespace

using MaterialExporterBase = ChannelExportFixture;

// TEST_F takes the alias above as its fixture, so the suite is reported as MaterialExporterBase
// while SetUp and the members come from ChannelExportFixture.
TEST_F(MaterialExporterBase, TheStandardMaterialsAttributesFillThePhong)
{
    KVStandardMaterial cMaterial;
    cMaterial.SetName(QStringLiteral("Skin"));
    // Colours are given as text with four numbers after the C. The first three are compared on the
    // Phong as a double3, the fourth is not looked at.
    SetMaterialText(cMaterial, "Diffuse", "C 1 0.5 0.25 1");
    SetMaterialText(cMaterial, "Specular", "C 0.1 0.2 0.3 1");
    SetMaterialText(cMaterial, "Normal Map", "C 0.4 0.5 0.6 1");
    SetMaterialText(cMaterial, "Bump Map", "C 0.3 0.2 0.1 1");
    SetMaterialText(cMaterial, "Incandescence", "C 0.7 0.8 0.9 1");
    SetMaterialText(cMaterial, "reflectivity", "0.25");
    ChannelTestMaterialExporter cExporter;
    // The cast gives null for an object of another class, so the assertion below covers both a
    // missing and a wrongly typed material.
    auto *pPhong = pqxsdk_2012_0::KPqxCast<KPqxSurfacePhong>(cExporter.CreateSurfaceMaterial(cMaterial, *m_pContext));
    ASSERT_NE(pPhong, nullptr);
    // The grey fallback is a Phong too, so the cast alone would not tell a converted material from
    // a refused one.
    EXPECT_NE(pPhong, m_pContext->DefaultMaterial());
    EXPECT_STREQ(pPhong->GetName(), "");
    struct ColourRow
    {
        const char *m_pProperty;
        pqxDouble3 m_cExpected;
    };
    // Bump Map has to arrive twice, as Bump and as DisplacementColor, so both rows expect 0.3,
    // 0.2, 0.1. No text set above supplies AmbientColor, which is expected to be black.
    const ColourRow aColours[] = {
        {"AmbientColor", {{0.0, 0.0, 0.0}}},      {"DiffuseColor", {{1.0, 0.5, 0.25}}},
        {"SpecularColor", {{0.1, 0.2, 0.3}}},     {"NormalMap", {{0.4, 0.5, 0.6}}},
        {"DisplacementColor", {{0.3, 0.2, 0.1}}}, {"Bump", {{0.3, 0.2, 0.1}}},
        {"EmissiveColor", {{0.7, 0.8, 0.9}}},
    };
    for (const ColourRow &cRow : aColours)
        ExpectPhongColour(*pPhong, cRow.m_pProperty, cRow.m_cExpected);
    EXPECT_NEAR(PhongNumber(*pPhong, "ReflectionFactor"), 0.25, 1e-6);
    EXPECT_EQ(pPhong->GetReflectionColor().GetSrcObjectCount(), 0) << "an empty envmap makes no reflection texture";
    // SetKind is not called here, so the kind 2 comes from CreateSurfaceMaterial having recognised
    // the standard material.
    EXPECT_EQ(cExporter.Kind(), 2);
    EXPECT_FALSE(m_pContext->m_bProblems);
    EXPECT_EQ(m_cLog.Text(), QString());

    struct GlossRow
    {
        const char *m_pGloss;
        double m_fShininess;
    };
    for (const GlossRow &cRow : {GlossRow{"C 1 1 1 1", 100.0}, GlossRow{"C 0 0 0 1", 2.0}, GlossRow{"C 0.5 0.5 0.5 1", 51.0}})
    {
        // Material and exporter are reused and just the text changes, so the export must read the
        // attribute anew on each call.
        SetMaterialText(cMaterial, "Gloss", cRow.m_pGloss);
        auto *pGlossy = pqxsdk_2012_0::KPqxCast<KPqxSurfacePhong>(cExporter.CreateSurfaceMaterial(cMaterial, *m_pContext));
        ASSERT_NE(pGlossy, nullptr);
        EXPECT_NEAR(PhongNumber(*pGlossy, "ShininessExponent"), cRow.m_fShininess, 1e-6) << cRow.m_pGloss;
    }
}

TEST_F(MaterialExporterBase, AnEnvironmentMapBecomesTheReflectionTextureBelowTheApplicationFolder)
{
    struct EnvironmentRow
    {
        QString m_sEnvmap;
        QString m_sFile;
    };
    // An absolute path in the fixture's data folder, used below both as input and as expected
    // result.
    const QString sAbsolute = QDir(m_cData.path()).filePath(QStringLiteral("env.png"));
    // The first row is relative and must come back with the application directory in front; the
    // second is absolute and must come back unchanged.
    for (const EnvironmentRow &cRow : {EnvironmentRow{QStringLiteral("maps/env.png"),
                                                      Kernel()->ApplicationDirectory() + QStringLiteral("/maps/env.png")},
                                       EnvironmentRow{sAbsolute, sAbsolute}})
    {
        KVStandardMaterial cMaterial;
        cMaterial.AttributeByID(QStringLiteral("envmap"))->SetFromString(cRow.m_sEnvmap);
        ChannelTestMaterialExporter cExporter;
        auto *pPhong = pqxsdk_2012_0::KPqxCast<KPqxSurfacePhong>(cExporter.CreateSurfaceMaterial(cMaterial, *m_pContext));
        ASSERT_NE(pPhong, nullptr);
        // Asserted before GetSrcObject(0) is used, and it also rules out a second texture on the
        // same property.
        ASSERT_EQ(pPhong->GetReflectionColor().GetSrcObjectCount(), 1);
        auto *pTexture =
            pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxFileTexture>(pPhong->GetReflectionColor().GetSrcObject(0));
        ASSERT_NE(pTexture, nullptr);
        EXPECT_STREQ(pTexture->GetName(), "ReflectionMap");
        EXPECT_EQ(QString::fromUtf8(pTexture->GetFileName()), cRow.m_sFile);
    }
}

TEST_F(MaterialExporterBase, TheImageBasedMaterialReadsItsOwnAttributesAndKeepsItsKind)
{
    // Declared before the descriptor, so it is destroyed after it. The material is declared later
    // still and is gone before the descriptor it points to.
    ClassRegistryScope cScope;
    const ClassDesc cImageBased(Material::StaticClass(), Material::StaticClass(), QStringLiteral("IBLMaterial"),
                                QStringLiteral("Image Based Material"), nullptr, 0, 0);
    // The descriptor is what makes this an image-based material for the exporter; no special C++
    // class is involved.
    ClassedTestMaterial cMaterial(&cImageBased);
    cMaterial.AddImageBasedAttributes();
    ChannelTestMaterialExporter cExporter;
    auto *pPhong = pqxsdk_2012_0::KPqxCast<KPqxSurfacePhong>(cExporter.CreateSurfaceMaterial(cMaterial, *m_pContext));
    ASSERT_NE(pPhong, nullptr) << m_cLog.Text().toStdString();
    EXPECT_NE(pPhong, m_pContext->DefaultMaterial()) << "no standard attribute is asked for";
    // Kind 1 is the image-based material, against 2 for the standard one. The flag checked next
    // comes from the normalmap attribute, which was added as true.
    EXPECT_EQ(cExporter.Kind(), 1);
    EXPECT_TRUE(cExporter.NormalMapFlag());
    // The colour value goes to Bump even though the normal-map flag is set. The flag redirects the
    // channel's texture instead, as the "Bump Value" rows of the channel table further down show.
    ExpectPhongColour(*pPhong, "Bump", {{0.7, 0.8, 0.9}});
    // Unlike the standard material, whose bump colour is copied to the displacement, this one
    // leaves the displacement black.
    ExpectPhongColour(*pPhong, "DisplacementColor", {{0.0, 0.0, 0.0}});
    ExpectPhongColour(*pPhong, "DiffuseColor", {{0.1, 0.2, 0.3}});
    // Gloss is black here, the lower end of the scale, so the exponent is 2.
    EXPECT_NEAR(PhongNumber(*pPhong, "ShininessExponent"), 2.0, 1e-6);
    EXPECT_NEAR(PhongNumber(*pPhong, "ReflectionFactor"), 0.5, 1e-6);
    EXPECT_EQ(m_cLog.Text(), QString());

    // A second material of the other class goes through the same exporter. Its kind must stay 1,
    // so a caller needs a fresh exporter for a material of another kind.
    KVStandardMaterial cStandard;
    ASSERT_NE(cExporter.CreateSurfaceMaterial(cStandard, *m_pContext), nullptr);
    EXPECT_EQ(cExporter.Kind(), 1) << "the kind belongs to the exporter's one material";
}

TEST_F(MaterialExporterBase, OtherClassesAndUnusableAttributesGiveTheGreyMaterialAndLeaveNoHalfPhong)
{
    ClassRegistryScope cScope;
    const ClassDesc cImageBased(Material::StaticClass(), Material::StaticClass(), QStringLiteral("IBLMaterial"),
                                QStringLiteral("Image Based Material"), nullptr, 0, 0);
    const ClassDesc cOther(Material::StaticClass(), Material::StaticClass(), QStringLiteral("ToonMaterial"),
                           QStringLiteral("Toon Material"), nullptr, 0, 0);
    // Fetched before any object count is taken, so the grey material cannot be mistaken for
    // something a failed export left behind. The rows compare against this very pointer, not
    // against an equal material.
    pqxsdk_2012_0::KPqxSurfacePhong *pGrey = m_pContext->DefaultMaterial();
    ASSERT_NE(pGrey, nullptr);

    enum class Fault
    {
        OtherClass,
        GlossOfAnotherClass,
        NoNormalMapFlag,
        NormalMapFlagAsNumber,
    };
    struct FaultRow
    {
        Fault m_eFault;
        QString m_sLog;
    };
    // The class message uses the descriptor's display text, "Toon Material", while the attribute
    // messages name the material and the attribute. The whole log is compared, so a second message
    // in a row would fail.
    const FaultRow aRows[] = {
        {Fault::OtherClass,
         QStringLiteral("Materials of type: Toon Material are not supported in Pqx, Skin will be exported as a grey "
                        "phong material\n")},
        {Fault::GlossOfAnotherClass,
         QStringLiteral("Material Skin has no usable attribute Gloss, it will be exported as a grey phong material\n")},
        {Fault::NoNormalMapFlag,
         QStringLiteral("Material Skin has no usable attribute normalmap, it will be exported as a grey phong "
                        "material\n")},
        {Fault::NormalMapFlagAsNumber,
         QStringLiteral("Material Skin has no usable attribute normalmap, it will be exported as a grey phong "
                        "material\n")},
    };
    for (const FaultRow &cRow : aRows)
    {
        ClassedTestMaterial cMaterial(cRow.m_eFault == Fault::OtherClass ? &cOther : &cImageBased);
        switch (cRow.m_eFault)
        {
        case Fault::OtherClass:
            // The unsupported class gets the complete attribute set, so the refusal can come from
            // nothing but the class.
            cMaterial.AddImageBasedAttributes();
            break;
        case Fault::GlossOfAnotherClass:
            // Gloss is replaced by an attribute with the same ID that also holds a Color but is a
            // plain AttributeInstance, not an AttributeSurfaceColor. A matching ID and value type
            // are thus not enough; the attribute's class counts.
            cMaterial.AddImageBasedAttributes(QStringLiteral("Gloss"));
            cMaterial.AddAttribute<AttributeInstance<Color>>(QStringLiteral("Gloss"), Color(1.0f, 1.0f, 1.0f, 1.0f));
            break;
        case Fault::NoNormalMapFlag:
        case Fault::NormalMapFlagAsNumber:
            // The flag is read last: the reflection texture made before it must go as well.
            cMaterial.AddImageBasedAttributes(QStringLiteral("normalmap"));
            cMaterial.AttributeByID(QStringLiteral("envmap"))->SetFromString(QStringLiteral("maps/env.png"));
            // The number 1 would read as true if converted, yet it must be refused like a missing
            // flag, because the attribute is not a bool.
            if (cRow.m_eFault == Fault::NormalMapFlagAsNumber)
                cMaterial.AddAttribute<AttributeInstance<int>>(QStringLiteral("normalmap"), 1);
            break;
        }
        // The context and the log are shared by the rows, so both are reset; otherwise the problem
        // flag of one row would satisfy the next.
        m_pContext->m_bProblems = false;
        m_cLog.Clear();
        // Counted after the material is set up and right before the export. An equal count
        // afterwards means that a Phong or reflection texture begun during the export was
        // destroyed again.
        const int iObjects = SdkObjectCount();
        ChannelTestMaterialExporter cExporter;
        // The cast is there because a scoped enum has no stream output of its own.
        EXPECT_EQ(cExporter.CreateSurfaceMaterial(cMaterial, *m_pContext), pGrey) << int(cRow.m_eFault);
        EXPECT_EQ(m_cLog.Text(), cRow.m_sLog);
        EXPECT_TRUE(m_pContext->m_bProblems);
        EXPECT_EQ(SdkObjectCount(), iObjects) << "nothing half-made stays in the scene";
    }
}

namespace {

/// The one source of the Phong's property, or null when it has none or several.
pqxsdk_2012_0::KPqxObject *OnlySource(const KPqxSurfacePhong &cPhong, const char *pProperty)
{
    // With two connected sources this gives null rather than the first, so comparing the result
    // with a texture also catches a texture that was connected twice.
    const pqxsdk_2012_0::KPqxProperty cProperty = cPhong.FindProperty(pProperty);
    return cProperty.GetSrcObjectCount() == 1 ? cProperty.GetSrcObject(0) : nullptr;
}

void SetFlattenPreference(bool bFlatten)
{
    // The preference is static and outlives a single test, so a test that depends on it sets it
    // first instead of relying on what an earlier one left.
    PqxExportPreferences::s_cFlattenPaintLayers->m_pAttribute->SetValue(bFlatten, Attribute::tfSilent);
}

} // namespace

TEST_F(MaterialExporterBase, EachShownChannelsPrimaryTextureFeedsItsProperty)
{
    // With flattening off, a "Flattened_" name below can come from the normal-map rule alone.
    SetFlattenPreference(false);
    struct ChannelRow
    {
        int m_iKind;
        bool m_bNormalMap;
        const char *m_pChannel;
        const char *m_pProperty;
    };
    // Bump Value appears twice for kind 1: the flag alone decides whether its texture goes to Bump
    // or to NormalMap.
    const ChannelRow aRows[] = {
        {2, false, "Diffuse", "DiffuseColor"},
        {2, false, "Specular", "SpecularColor"},
        {2, false, "Gloss", "ShininessExponent"},
        {2, false, "Reflection Mask", "ReflectionFactor"},
        {2, false, "Opacity", "TransparentColor"},
        {2, false, "Bump Map", "Bump"},
        {2, false, "Normal Map", "NormalMap"},
        {2, false, "Displacement Map", "DisplacementColor"},
        {2, false, "Incandescence", "EmissiveColor"},
        {2, false, "Vector Displacement Map", "VectorDisplacementColor"},
        {1, false, "Bump Value", "Bump"},
        {1, true, "Bump Value", "NormalMap"},
        {1, false, "Diffuse", "DiffuseColor"},
    };
    for (const ChannelRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pChannel);
        PaintTestMaterial cMaterial;
        cMaterial.SetName(QStringLiteral("Skin"));
        auto *pChannel = dynamic_cast<TextureChannel *>(cMaterial.AddChannel(QLatin1String(cRow.m_pChannel)));
        ASSERT_NE(pChannel, nullptr);
        pChannel->SetRenderMode(1);
        pChannel->CreateLayer();
        KPqxSurfacePhong *pPhong = KPqxSurfacePhong::Create(m_pScene, "");
        ChannelTestMaterialExporter cExporter;
        // CreateSurfaceMaterial is not called in this test, so the kind and flag it would have
        // found are set by hand.
        cExporter.SetKind(cRow.m_iKind, cRow.m_bNormalMap);
        cExporter.ConnectChannels(pPhong, &cMaterial, *m_pContext);
        // A recorder comes into being when the exporter asks for the channel's exporter, so null
        // here would mean the channel was passed over.
        RecordingChannelExporter *pRecorder = cExporter.Recorder(pChannel);
        ASSERT_NE(pRecorder, nullptr);
        pqxsdk_2012_0::KPqxTexture *pTexture = pRecorder->Texture(QLatin1String(cRow.m_pChannel));
        ASSERT_NE(pTexture, nullptr);
        EXPECT_EQ(OnlySource(*pPhong, cRow.m_pProperty), pTexture);
        // Normal maps are flattened whatever the preference says.
        const bool bFlattened = QLatin1String(cRow.m_pProperty) == QLatin1String("NormalMap");
        // For example "Skin_Diffuse" carries the material's name, whereas "Flattened_Normal Map"
        // does not.
        EXPECT_STREQ(pTexture->GetName(),
                     (QLatin1String(bFlattened ? "Flattened_" : "Skin_") + QLatin1String(cRow.m_pChannel)).toUtf8().constData());
    }
    EXPECT_EQ(m_cLog.Text(), QString());
}

TEST_F(MaterialExporterBase, HiddenChannelsArePassedOverAndChannelsWithoutPropertyAreLogged)
{
    struct SkippedRow
    {
        int m_iKind;
        const char *m_pChannel;
        unsigned m_iRenderMode;
        bool m_bLogged;
    };
    // Render mode 0 hides a channel, which is skipped silently. The others are shown but have no
    // property for their kind: kind 1 takes its bump from "Bump Value", so a channel called "Bump
    // Map" is ignored there, with a log line.
    const SkippedRow aRows[] = {
        {2, "Diffuse", 0, false},        {2, "Roughness", 1, true},      {1, "Normal Map", 1, true},
        {1, "Displacement Map", 1, true}, {1, "Incandescence", 1, true}, {1, "Vector Displacement Map", 1, true},
        {1, "Bump Map", 1, true},
    };
    for (const SkippedRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pChannel);
        PaintTestMaterial cMaterial;
        TextureChannel *pChannel = dynamic_cast<TextureChannel *>(cMaterial.AddChannel(QLatin1String(cRow.m_pChannel)));
        ASSERT_NE(pChannel, nullptr);
        pChannel->SetRenderMode(cRow.m_iRenderMode);
        pChannel->CreateLayer();
        KPqxSurfacePhong *pPhong = KPqxSurfacePhong::Create(m_pScene, "");
        ChannelTestMaterialExporter cExporter;
        cExporter.SetKind(cRow.m_iKind, false);
        m_cLog.Clear();
        m_pContext->m_bProblems = false;
        cExporter.ConnectChannels(pPhong, &cMaterial, *m_pContext);
        // The channel must be rejected before its exporter is requested, so no texture work is
        // done for it.
        EXPECT_TRUE(cExporter.m_aExporters.empty());
        const QString sLine = QStringLiteral("Paint layers of channel %1 are not supported in Pqx and will be ignored\n")
                                  .arg(QLatin1String(cRow.m_pChannel));
        EXPECT_EQ(m_cLog.Text(), cRow.m_bLogged ? sLine : QString());
        EXPECT_EQ(m_pContext->m_bProblems, cRow.m_bLogged);
    }
    ChannelTestMaterialExporter cExporter;
    // A null Phong and a null material must each be tolerated. There is nothing to compare; the
    // calls pass by returning.
    cExporter.ConnectChannels(nullptr, &m_cMaterial, *m_pContext);
    cExporter.ConnectChannels(KPqxSurfacePhong::Create(m_pScene, ""), nullptr, *m_pContext);
}

TEST_F(MaterialExporterBase, OnlyThePaintedChannelsOfANewStandardMaterialAreExported)
{
    SetFlattenPreference(false);
    // Created through its class descriptor and owned here as a Node, unlike the standard materials
    // the tests above declare on the stack.
    std::unique_ptr<Node> pNode(KVStandardMaterial::StaticClass()->CreateInstances(1));
    // Casting to a reference throws if the instance has another class, which fails the test at
    // this point.
    auto &cMaterial = dynamic_cast<KVStandardMaterial &>(*pNode);
    cMaterial.SetName(QStringLiteral("Skin"));
    TextureChannel *pSpecular = nullptr;
    // Found by name, so the test does not depend on the order of the material's channels.
    for (unsigned i = 0; i < cMaterial.TextureCount(); ++i)
        if (cMaterial.Texture(i)->Name() == QStringLiteral("Specular"))
            pSpecular = dynamic_cast<TextureChannel *>(cMaterial.Texture(i));
    ASSERT_NE(pSpecular, nullptr);
    // Painting shows the channel; its eight siblings hold only their empty base layers.
    pSpecular->CreateLayer();
    pSpecular->SetRenderMode(1);
    KPqxSurfacePhong *pPhong = KPqxSurfacePhong::Create(m_pScene, "");
    ChannelTestMaterialExporter cExporter;
    cExporter.SetKind(2, false);
    cExporter.ConnectChannels(pPhong, &cMaterial, *m_pContext);
    ASSERT_EQ(cExporter.m_aExporters.size(), 1u) << "no texture export for an unpainted channel";
    RecordingChannelExporter *pRecorder = cExporter.Recorder(pSpecular);
    ASSERT_NE(pRecorder, nullptr);
    EXPECT_EQ(OnlySource(*pPhong, "SpecularColor"), pRecorder->Texture(QStringLiteral("Specular")));
    EXPECT_EQ(pPhong->DiffuseColor.GetSrcObjectCount(), 0);
    EXPECT_EQ(m_cLog.Text(), QString());
    EXPECT_FALSE(m_pContext->m_bProblems);
}

TEST_F(MaterialExporterBase, NormalMapsAreAlwaysFlattenedOtherChannelsAsThePreferenceSays)
{
    struct FlattenRow
    {
        int m_iKind;
        bool m_bNormalMap;
        const char *m_pChannel;
        bool m_bPreference;
        bool m_bFlattened;
    };
    // Read in pairs: "Normal Map" is flattened with either preference, "Diffuse" follows it. "Bump
    // Value" follows it too, until the flag makes it a normal map and it is flattened with the
    // preference off.
    const FlattenRow aRows[] = {
        {2, false, "Normal Map", false, true}, {2, false, "Normal Map", true, true},  {2, false, "Diffuse", false, false},
        {2, false, "Diffuse", true, true},     {1, true, "Bump Value", false, true},  {1, false, "Bump Value", false, false},
        {1, false, "Bump Value", true, true},  {2, false, "Bump Map", false, false},
    };
    for (const FlattenRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pChannel);
        SetFlattenPreference(cRow.m_bPreference);
        PaintTestMaterial cMaterial;
        TexturePool *pChannel = cMaterial.AddChannel(QLatin1String(cRow.m_pChannel));
        ASSERT_NE(pChannel, nullptr);
        // No layer is added. Being shown is enough for the channel's exporter to be called, and
        // what it was told is all this test reads.
        pChannel->SetRenderMode(1);
        ChannelTestMaterialExporter cExporter;
        cExporter.SetKind(cRow.m_iKind, cRow.m_bNormalMap);
        cExporter.ConnectChannels(KPqxSurfacePhong::Create(m_pScene, ""), &cMaterial, *m_pContext);
        RecordingChannelExporter *pRecorder = cExporter.Recorder(pChannel);
        ASSERT_NE(pRecorder, nullptr);
        // The recorder notes its flatten setting at the start of each Export call. Comparing with
        // a one-element vector therefore checks the setting, that it was made before the call, and
        // that there was a single call.
        EXPECT_EQ(pRecorder->m_aFlattenSeen, std::vector<bool>{cRow.m_bFlattened});
    }
}

TEST_F(MaterialExporterBase, BumpLayersNamedDisplacementReachTheDisplacementProperty)
{
    SetFlattenPreference(false);
    TextureChannel *pChannel = AddPaintChannel(QStringLiteral("Bump Map"), 2);
    ASSERT_NE(pChannel, nullptr);
    // Index 0 is the base layer, so index 2 is the upper one, "Bump Map 2". The layer "Bump Map 1"
    // keeps its output and still feeds the bump texture.
    PaintLayer(*pChannel, 2)->AltChannelName().SetValue(QStringLiteral("Displacement Map"), Attribute::tfSilent);
    KPqxSurfacePhong *pPhong = KPqxSurfacePhong::Create(m_pScene, "");
    ChannelTestMaterialExporter cExporter;
    // No kind is set, so the channels are matched with the kind a new exporter starts with.
    cExporter.ConnectChannels(pPhong, &m_cMaterial, *m_pContext);
    RecordingChannelExporter *pRecorder = cExporter.Recorder(pChannel);
    ASSERT_NE(pRecorder, nullptr);
    // Both textures come from the one channel's exporter, which keeps them by output name rather
    // than by channel.
    pqxsdk_2012_0::KPqxTexture *pBump = pRecorder->Texture(QStringLiteral("Bump Map"));
    pqxsdk_2012_0::KPqxTexture *pDisplacement = pRecorder->Texture(QStringLiteral("Displacement Map"));
    ASSERT_NE(pBump, nullptr);
    ASSERT_NE(pDisplacement, nullptr);
    EXPECT_EQ(OnlySource(*pPhong, "Bump"), pBump) << "the primary texture is the bump texture, connected once";
    EXPECT_EQ(OnlySource(*pPhong, "DisplacementColor"), pDisplacement);
    // The name is built from the material and the output name, not from the channel "Bump Map"
    // that holds the layer.
    EXPECT_STREQ(pDisplacement->GetName(), "Skin_Displacement Map");
}

TEST_F(MaterialExporterBase, VectorDisplacementTexturesTellTheirSpaceAndEncoding)
{
    struct VectorRow
    {
        int m_iSpace;    ///< -1: the channel has no such attribute
        int m_iEncoding; ///< -1: likewise
        int m_iExpectedSpace;
        int m_iExpectedEncoding;
    };
    // Without attributes the result is 2 and 0, that is "Tangent" and "Floating-point Absolute".
    // The second row asks for 0 and 1, "World" and "Signed Encoding", both different from those
    // defaults, so it cannot pass by falling back to them.
    for (const VectorRow &cRow : {VectorRow{-1, -1, 2, 0}, VectorRow{0, 1, 0, 1}})
    {
        PaintTestMaterial cMaterial;
        cMaterial.SetName(QStringLiteral("Skin"));
        TexturePool *pChannel = cMaterial.AddChannel(QStringLiteral("Vector Displacement Map"));
        ASSERT_NE(pChannel, nullptr);
        pChannel->SetRenderMode(1);
        dynamic_cast<TextureChannel *>(pChannel)->CreateLayer();
        // Declared after the material, so they are destroyed first, while the channel they were
        // constructed on still exists.
        std::unique_ptr<AttributeInstance<int>> pSpace, pEncoding;
        if (cRow.m_iSpace >= 0)
            pSpace = std::make_unique<AttributeInstance<int>>(pChannel, QStringLiteral("VectorSpace"), cRow.m_iSpace);
        if (cRow.m_iEncoding >= 0)
            pEncoding = std::make_unique<AttributeInstance<int>>(pChannel, QStringLiteral("VectorEncoding"), cRow.m_iEncoding);
        KPqxSurfacePhong *pPhong = KPqxSurfacePhong::Create(m_pScene, "");
        ChannelTestMaterialExporter cExporter;
        // The second export finds the properties on the texture and reuses them.
        for (int iExport = 0; iExport < 2; ++iExport)
            cExporter.ConnectChannels(pPhong, &cMaterial, *m_pContext);
        // The recorder hands out the same texture on the second export, and OnlySource accepts a
        // single connection, so connecting again must not add a second source.
        auto *pTexture = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxTexture>(OnlySource(*pPhong, "VectorDisplacementColor"));
        ASSERT_NE(pTexture, nullptr);
        const pqxsdk_2012_0::KPqxProperty cSpace = pTexture->FindProperty("VectorSpace");
        const pqxsdk_2012_0::KPqxProperty cEncoding = pTexture->FindProperty("VectorEncoding");
        ASSERT_TRUE(cSpace.IsValid());
        ASSERT_TRUE(cEncoding.IsValid());
        // The exact count matters after two exports: if the second one had appended its entries to
        // the existing property, there would be 6 instead of 3.
        ASSERT_EQ(cSpace.GetEnumCount(), 3);
        EXPECT_STREQ(cSpace.GetEnumValue(0).BufferConst(), "World");
        EXPECT_STREQ(cSpace.GetEnumValue(1).BufferConst(), "Object");
        EXPECT_STREQ(cSpace.GetEnumValue(2).BufferConst(), "Tangent");
        ASSERT_EQ(cEncoding.GetEnumCount(), 2);
        EXPECT_STREQ(cEncoding.GetEnumValue(0).BufferConst(), "Floating-point Absolute");
        EXPECT_STREQ(cEncoding.GetEnumValue(1).BufferConst(), "Signed Encoding");
        EXPECT_EQ(cSpace.Get<int>(pqxsdk_2012_0::ePqxEnum), cRow.m_iExpectedSpace);
        EXPECT_EQ(cEncoding.Get<int>(pqxsdk_2012_0::ePqxEnum), cRow.m_iExpectedEncoding);
    }
}

} // namespace kalvex::test::pqxmaterialbase
