// The version-5 writer's material, texture and link blocks inside a geometry, read back.
#include "Writer5Fixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_shading {

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// Attaches materials, textures or skin clusters to a one-triangle mesh, writes the scene body and
// checks the blocks found under the model "shape". The constructor sets up the scene, mesh and
// node; UseTextures and Animate add to them, and WriteShape writes and parses the result. Tests
// with several rows reuse the same mesh, so they remove or replace the material or texture of the
// row before. Block pointers from WriteShape belong to the tree kept in the fixture and become
// invalid with the next write.
class PqxWriter5Shading : public Writer5Fixture
{
protected:
    PqxWriter5Shading() : mScene(NewScene())
    {
        // One triangle is the smallest mesh that can carry a material, a texture layer and
        // weighted control points 0 to 2.
        mMesh = PqxMeshFromPolygons(mScene, {KPqxVector4(0, 0, 0), KPqxVector4(1, 0, 0), KPqxVector4(0, 1, 0)},
                                    {{0, 1, 2}});
        mNode = PqxSceneAddNode(*mScene, nullptr, "shape");
        mNode->SetNodeAttribute(mMesh);
    }
    ~PqxWriter5Shading() override { mScene->Destroy(); }

    /// The textures as the first layer's diffuse textures, all the same.
    void UseTextures(const std::vector<KPqxTexture *> &pTextures)
    {
        // The layer is created on the first call only; later calls in the same test reuse layer 0.
        if (!mMesh->GetLayer(0))
            mMesh->CreateLayer();
        // Every call makes a new element and sets it on the layer below, so textures from an
        // earlier call are no longer the ones in use.
        auto *lElement = KPqxLayerElementTexture::Create(mMesh, "");
        lElement->SetMappingMode(KPqxLayerElement::eALL_SAME);
        // With direct reference the array holds the textures themselves and no index array is
        // needed.
        lElement->SetReferenceMode(KPqxLayerElement::eDIRECT);
        for (KPqxTexture *lTexture : pTextures)
            lElement->GetDirectArray().Add(lTexture);
        mMesh->GetLayer(0)->SetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES, lElement);
    }
    /// A keyed curve on the property's channel in the first layer of a stack "Take".
    void Animate(KPqxProperty &pProperty, const char *pChannel)
    {
        // Several properties can be animated in one test; they share the stack made by the first
        // call.
        if (!mScene->RootProperty.GetSrcObject<KPqxAnimStack>())
            mScene->CreateAnimStack("Take");
        auto *lLayer = KPqxCast<KPqxAnimLayer>(mScene->RootProperty.GetSrcObject<KPqxAnimStack>()->GetMember(0));
        // The property is marked as animatable before a curve is requested for it.
        pProperty.ModifyFlag(KPqxProperty::eAnimatable, true);
        const KString lName = pProperty.GetName();
        // A channel name such as "Y" picks one component of a colour or vector. Null is for
        // properties with a single value. The final true creates the curve if it is missing.
        KPqxAnimCurve *lCurve = pChannel ? pProperty.GetCurve(lLayer, lName.BufferConst(), pChannel, true)
                                         : pProperty.GetCurve<KPqxAnimCurve>(lLayer, true);
        // A failed assertion in a helper leaves only the helper, so the calling test goes on.
        ASSERT_NE(lCurve, nullptr);
        // A single key at time 0 is enough for the property to be listed as animated.
        lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));
    }
    const PqxFileNode *WriteShape()
    {
        // The tree is stored in a member because the returned pointer points into it; a local tree
        // would be gone on return.
        mTree = WriteBody5(mScene);
        return ModelOf(mTree, "shape");
    }

    // The only object the destructor destroys. The mesh and the node were created in this scene
    // and are not destroyed separately.
    KPqxScene *mScene;
    KPqxMesh *mMesh;
    KPqxNode *mNode;
    // Replaced by every WriteShape call, which ends the life of the nodes handed out before.
    PqxFileTree mTree;
};

TEST_F(PqxWriter5Shading, MaterialsAreReducedToTheLayoutsColoursAndFactors)
{
    struct Row
    {
        const char *mCase;
        std::function<KPqxSurfaceMaterial *(KPqxScene &)> mMake;
        // An empty model or diffuse list means that the field isn't checked for that row, not that
        // it must be empty in the file.
        Texts mModel;
        Numbers mDiffuse, mSpecular;
        double mShininess, mAlpha, mReflectivity;
    };
    const Row cRows[] = {
        {"a Lambert with a diffuse factor",
         [](KPqxScene &pScene) -> KPqxSurfaceMaterial * {
             KPqxSurfaceLambert *lLambert = KPqxSurfaceLambert::Create(&pScene, "lambert");
             // The factor is multiplied into the colour: 1.0, 0.5, 0.0 times 0.5 is written as
             // 0.5, 0.25, 0.0.
             lLambert->DiffuseColor.Set(pqxDouble3{{1.0, 0.5, 0.0}});
             lLambert->DiffuseFactor.Set(0.5);
             // Alpha is one minus the transparency: 1 - 0.3 x 1.0 = 0.7. The three components are
             // equal, so the row doesn't depend on how they are combined.
             lLambert->TransparentColor.Set(pqxDouble3{{0.3, 0.3, 0.3}});
             lLambert->TransparencyFactor.Set(1.0);
             // Set with a capital letter, but expected in lower case in the file.
             lLambert->ShadingModel.Set("Lambert");
             return lLambert;
         },
         {"lambert"}, {0.5, 0.25, 0.0}, {0, 0, 0}, 0.0, 0.7, 0.0},
        {"a Phong",
         [](KPqxScene &pScene) -> KPqxSurfaceMaterial * {
             KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(&pScene, "phong");
             lPhong->SpecularColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
             // White times 0.25 gives the expected specular of 0.25 in the three components.
             lPhong->SpecularFactor.Set(0.25);
             lPhong->ShininessExponent.Set(12.0);
             lPhong->ReflectionFactor.Set(0.4);
             // A factor of 0 removes the transparency, so alpha is 1.0.
             lPhong->TransparencyFactor.Set(0.0);
             lPhong->ShadingModel.Set("Phong");
             return lPhong;
         },
         {"phong"}, {}, {0.25, 0.25, 0.25}, 12.0, 1.0, 0.4},
        {"a generic material without the named properties",
         [](KPqxScene &pScene) -> KPqxSurfaceMaterial * { return KPqxSurfaceMaterial::Create(&pScene, "plain"); },
         {}, {0, 0, 0}, {0, 0, 0}, 0.0, 1.0, 0.0},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Find takes the first "Material" block, which would be the one of the row before if it
        // stayed on the node.
        mNode->RemoveAllMaterials();
        KPqxSurfaceMaterial *lMaterial = lRow.mMake(*mScene);
        mNode->AddMaterial(lMaterial);
        const PqxFileNode *lModel = WriteShape();
        ASSERT_NE(lModel, nullptr) << mTree.Print();
        const PqxFileNode *lBlock = lModel->Find("Material");
        ASSERT_NE(lBlock, nullptr) << mTree.Print();
        // The block is named with the prefix of the material, not just its plain name.
        EXPECT_EQ(TextsOf(lBlock), Texts{std::string(lMaterial->GetNameWithPrefix().BufferConst())});
        EXPECT_EQ(NumbersOf(lBlock->Find("Version")), Numbers{100});
        if (!lRow.mModel.empty()) {
            EXPECT_EQ(TextsOf(lBlock->Find("ShadingModel")), lRow.mModel);
        }
        if (!lRow.mDiffuse.empty()) {
            EXPECT_EQ(NumbersOf(lBlock->Find("Diffuse")), lRow.mDiffuse);
        }
        EXPECT_EQ(NumbersOf(lBlock->Find("Specular")), lRow.mSpecular);
        EXPECT_EQ(NumbersOf(lBlock->Find("Shininess")), Numbers{lRow.mShininess});
        ASSERT_EQ(NumbersOf(lBlock->Find("Alpha")).size(), 1u);
        // Alpha comes from a calculation and may differ from the row's constant in the last bits,
        // so it is compared with a tolerance. The other numbers are compared exactly.
        EXPECT_NEAR(NumbersOf(lBlock->Find("Alpha"))[0], lRow.mAlpha, 1e-12);
        EXPECT_EQ(NumbersOf(lBlock->Find("Reflectivity")), Numbers{lRow.mReflectivity});
        EXPECT_EQ(lBlock->Find("AnimatedProperty"), nullptr) << "nothing is animated";
        EXPECT_EQ(lBlock->Find("Animated"), nullptr);
    }
}

TEST_F(PqxWriter5Shading, AnimatedMaterialChannelsAreListedInTheLayoutsOrder)
{
    KPqxSurfaceMaterial *lMaterial = KPqxSurfaceMaterial::Create(mScene, "animated");
    // The properties are created as Shininess, Diffuse, Emissive, Opacity on purpose: the list in
    // the file must follow the layout's order and not the order of creation.
    for (const auto &[lName, lType] : {std::pair<const char *, const KPqxDataType *>{"Shininess", &DTNumber},
                                       {"Diffuse", &DTColor},
                                       {"Emissive", &DTColor},
                                       {"Opacity", &DTNumber}}) {
        KPqxProperty lProperty = KPqxProperty::CreateOnObject(lMaterial, *lType, lName);
        // Only the "Y" component of a colour gets a curve, which is enough to list the whole
        // property.
        Animate(lProperty, lType == &DTColor ? "Y" : nullptr);
    }
    mNode->AddMaterial(lMaterial);
    const PqxFileNode *lModel = WriteShape();
    ASSERT_NE(lModel, nullptr);
    const Texts lOrder{"Emissive", "Diffuse", "Opacity", "Shininess"};
    // The same names in the same order are expected in both fields.
    EXPECT_EQ(TextsOf(lModel->Find("Material/AnimatedProperty")), lOrder) << mTree.Print();
    EXPECT_EQ(TextsOf(lModel->Find("Material/Animated")), lOrder);
}

TEST_F(PqxWriter5Shading, TexturesNameTheirMediaAndMappingTexts)
{
    struct Row
    {
        int mMapping, mNormal, mUse;
        const char *mMappingText, *mNormalText, *mUseText;
    };
    // Each row pairs three enum values with the texts they are stored as, for example mapping 6,
    // normal 2 and use 5 with "UV", "Z" and "BumpNormalMap".
    const Row cRows[] = {{6, 2, 5, "UV", "Z", "BumpNormalMap"}, {7, 0, 8, "Environment", "X", "Standard"},
                         {1, 1, 2, "Planar", "Y", "LightMap"}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mMappingText + std::string(" ") + lRow.mUseText);
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, "wood");
        lTexture->SetFileName("/tmp/h258-maps/wood.tif");
        lTexture->SetMappingType(KPqxTexture::EMappingType(lRow.mMapping));
        lTexture->SetPlanarMappingNormal(KPqxTexture::EPlanarMappingNormal(lRow.mNormal));
        lTexture->SetTextureUse(KPqxTexture::ETextureUse(lRow.mUse));
        UseTextures({lTexture});
        const PqxFileNode *lModel = WriteShape();
        ASSERT_NE(lModel, nullptr);
        const PqxFileNode *lBlock = lModel->Find("Texture");
        ASSERT_NE(lBlock, nullptr) << mTree.Print();
        EXPECT_EQ(TextsOf(lBlock->Find("Type")), Texts{"TextureVideoClip"});
        EXPECT_EQ(NumbersOf(lBlock->Find("Version")), Numbers{202});
        EXPECT_EQ(TextsOf(lBlock->Find("Media")), Texts{"wood"});
        EXPECT_EQ(TextsOf(lBlock->Find("Texture_Mapping_Type")), Texts{lRow.mMappingText});
        EXPECT_EQ(TextsOf(lBlock->Find("Texture_Planar_Mapping_Normal")), Texts{lRow.mNormalText});
        EXPECT_EQ(TextsOf(lBlock->Find("TextureUse")), Texts{lRow.mUseText});
        for (const char *lField : {"TextureName", "Translation", "Scaling", "ModelUVTranslation", "ModelUVScaling",
                                   "Rotation", "TextureAlpha", "Texture_Alpha_Source", "Cropping", "SwapUV",
                                   "MaterialMode", "WrapU", "WrapV", "BlendMode"})
            EXPECT_NE(lBlock->Find(lField), nullptr) << lField;
        EXPECT_EQ(lBlock->Find("AnimatedProperty"), nullptr);
        // Removes the texture before the next row creates another of the same name. The mesh gets
        // a new element by then.
        lTexture->Destroy();
    }

    KPqxFileTexture *lMoving = KPqxFileTexture::Create(mScene, "moving");
    // Only one component moves, yet the property is listed once and under its own name.
    Animate(lMoving->Translation, "Y");
    UseTextures({lMoving});
    const PqxFileNode *lModel = WriteShape();
    ASSERT_NE(lModel, nullptr);
    EXPECT_EQ(TextsOf(lModel->Find("Texture/AnimatedProperty")), Texts{"Translation"}) << mTree.Print();
    EXPECT_EQ(TextsOf(lModel->Find("Texture/Animated")), Texts{"Translation"});
}

TEST_F(PqxWriter5Shading, LinksCarryTheClusterWeightsAndMatricesOfTheirNode)
{
    KPqxNode *lBone = PqxSceneAddNode(*mScene, nullptr, "bone");
    KPqxNode *lParent = PqxSceneAddNode(*mScene, nullptr, "holder");
    KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
    mMesh->AddDeformer(lSkin);
    KPqxCluster *lLinked = KPqxCluster::Create(mScene, "linked");
    // Belongs to the skin but never gets a link node, so it must not produce a block.
    KPqxCluster *lLoose = KPqxCluster::Create(mScene, "loose");
    ASSERT_TRUE(lSkin->AddCluster(lLinked));
    ASSERT_TRUE(lSkin->AddCluster(lLoose));
    lLinked->SetLink(lBone);
    // A wrong name on purpose, to show that the writer replaces it with the name of the linked
    // node.
    lLinked->SetLinkName("stale");
    // Mode 2 is written as "Total1"; the second half of the test shows that mode 0 writes no mode
    // at all.
    lLinked->SetLinkMode(KPqxCluster::ELinkMode(2));
    lLinked->AddControlPointIndex(1, 0.75);
    lLinked->AddControlPointIndex(2, 0.25);
    KPqxAffineMatrix lLink;
    // The two matrices are plain translations, so the expected product can be worked out by hand:
    // the inverse of (0, 2, 0) combined with (1, 0, 0) gives (1, -2, 0).
    lLink.SetT(KPqxVector4(0.0, 2.0, 0.0));
    KPqxAffineMatrix lTransform;
    lTransform.SetT(KPqxVector4(1.0, 0.0, 0.0));
    lLinked->SetTransformLinkMatrix(lLink);
    lLinked->SetTransformMatrix(lTransform);
    lLinked->SetAssociateModel(lParent);
    // The associate model gets the same matrix as the cluster, so its stored transform must equal
    // the cluster's.
    lLinked->SetTransformAssociateModelMatrix(lTransform);
    const PqxFileNode *lModel = WriteShape();
    ASSERT_NE(lModel, nullptr);
    ASSERT_EQ(lModel->Count("Link"), 1) << "a cluster without link node writes no block\n" << mTree.Print();
    const PqxFileNode *lBlock = lModel->Find("Link");
    EXPECT_EQ(TextsOf(lBlock), Texts{"bone"});
    // Writing changes the cluster itself, not only the file.
    EXPECT_STREQ(lLinked->GetLinkName().BufferConst(), "bone") << "the stored link name follows the node";
    EXPECT_EQ(TextsOf(lBlock->Find("Mode")), Texts{"Total1"});
    EXPECT_EQ(NumbersOf(lBlock->Find("Indexes")), (Numbers{1, 2}));
    EXPECT_EQ(NumbersOf(lBlock->Find("Weights")), (Numbers{0.75, 0.25}));
    // A copy of the numbers, so it stays valid when the tree is replaced by the second write.
    const Numbers lCombined = NumbersOf(lBlock->Find("Transform"));
    ASSERT_EQ(lCombined.size(), 16u);
    // The matrix is stored row by row, so elements 12 to 14 are the start of the last row, which
    // holds the translation.
    EXPECT_EQ(Numbers(lCombined.begin() + 12, lCombined.begin() + 15), (Numbers{1, -2, 0}))
        << "inverse(link) x transform, row by row";
    // Element 13 is the y translation of the link. This field holds the matrix as it was set, not
    // its inverse.
    EXPECT_EQ(NumbersOf(lBlock->Find("TransformLink"))[13], 2.0);
    EXPECT_EQ(TextsOf(lBlock->Find("AssociateModel")), Texts{"holder"});
    EXPECT_EQ(NumbersOf(lBlock->Find("AssociateModel/Transform")), lCombined);
    // The parent matrix hasn't been set yet, and the field is left out until it is.
    EXPECT_EQ(lBlock->Find("TransformParent"), nullptr);

    lLinked->SetLinkMode(KPqxCluster::ELinkMode(0));
    lLinked->SetTransformParentMatrix(lLink);
    lModel = WriteShape();
    // Both pointers have to be fetched again, since the tree they pointed into was replaced.
    lBlock = lModel->Find("Link");
    EXPECT_EQ(lBlock->Find("Mode"), nullptr);
    // The parent matrix was set to the same value as the link matrix, so both fields must hold
    // equal numbers, with no product formed.
    EXPECT_EQ(NumbersOf(lBlock->Find("TransformParent")), NumbersOf(lBlock->Find("TransformLink")));
}

} // namespace pqxsdk_2012_0::test::writer5_shading
