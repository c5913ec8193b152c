#pragma once
// The fixture of the OBJ writer's tests: scenes built through the SDK (cubes with optional
// normals, UVs, materials and textures, or deformed by a blend shape and a skin), written into
// a scratch folder, the files read back as lines or through the OBJ reader.
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFormatOptions.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "obj/KPqxReaderObj.h"
#include "obj/KPqxWriterObj.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPatch.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace pqxsdk_2012_0::test {

class ObjWriterFixture : public PqxFormatFixture
{
protected:
    ObjWriterFixture()
        : mFolder(std::filesystem::path(PQX_FORMATS_SCRATCH) /
                  ("objw_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        , mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        ObjExportOptionsFiller(*mSettings, nullptr);
        SetOption(KPqxWriterObj::cTriangulateOption, false);
    }
    ~ObjWriterFixture() override
    {
        mSettings->Destroy();
        std::error_code lError;
        std::filesystem::remove_all(mFolder, lError);
    }

    void SetOption(const char *pKey, bool pValue)
    {
        mSettings->SetBoolProp(pKey, pValue);
        ASSERT_EQ(mSettings->GetBoolProp(pKey, !pValue), pValue) << pKey;
    }

    /// A node under the root holding a unit cube centred at the origin, moved by the offset:
    /// 8 control points and 6 quads.
    KPqxNode *AddCube(const char *pName, double pOffsetX = 0.0)
    {
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, "");
        lMesh->InitControlPoints(8);
        for (int i = 0; i < 8; ++i)
            lMesh->SetControlPointAt(
                KPqxVector4(i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5, 1.0), i);
        for (const auto &lFace : cCubeFaces) {
            lMesh->BeginPolygon();
            for (int lPoint : lFace)
                lMesh->AddPolygon(lPoint);
            lMesh->EndPolygon();
        }
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        lNode->SetNodeAttribute(lMesh);
        lNode->LclTranslation.Set(pqxDouble3{{pOffsetX, 0.0, 0.0}});
        mScene->GetRootNode()->AddChild(lNode);
        return lNode;
    }
    /// A node under the root holding a flat linear patch of 2 x 2 control points over the unit
    /// square, tessellated at the step in both directions.
    KPqxNode *AddPatch(const char *pName, int pStep = 1)
    {
        KPqxPatch *lPatch = KPqxPatch::Create(mScene, "surface");
        lPatch->InitControlPoints(2, KPqxPatch::eLinear, 2, KPqxPatch::eLinear);
        for (int i = 0; i < 4; ++i)
            lPatch->SetControlPointAt(KPqxVector4(i % 2, i / 2, 0.0, 1.0), i);
        lPatch->SetStep(pStep, pStep);
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        lNode->SetNodeAttribute(lPatch);
        mScene->GetRootNode()->AddChild(lNode);
        return lNode;
    }
    /// One normal per polygon corner, the face's outward direction, as the OBJ reader makes them.
    static void AddCornerNormals(KPqxMesh &pMesh)
    {
        KPqxLayerElementNormal *lNormals = KPqxLayerElementNormal::Create(&pMesh, "");
        lNormals->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
        lNormals->SetReferenceMode(KPqxLayerElement::eDIRECT);
        for (int p = 0; p < pMesh.GetPolygonCount(); ++p)
            for (int k = 0; k < pMesh.GetPolygonSize(p); ++k)
                lNormals->GetDirectArray().Add(cCubeFaceNormals[p % 6]);
        pMesh.GetLayer(0)->SetNormals(lNormals);
    }
    KPqxSurfacePhong *AddPhong(KPqxNode &pNode, const char *pName, const pqxDouble3 &pDiffuse)
    {
        KPqxSurfacePhong *lMaterial = KPqxSurfacePhong::Create(mScene, pName);
        lMaterial->DiffuseColor.Set(pDiffuse);
        lMaterial->DiffuseFactor.Set(1.0);
        pNode.AddMaterial(lMaterial);
        return lMaterial;
    }
    KPqxFileTexture *AddTexture(KPqxMesh &pMesh, const char *pName, const std::string &pFile)
    {
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mScene, pName);
        lTexture->SetFileName(pFile.c_str());
        pMesh.AddTexture(lTexture, 0, KPqxLayerElement::eDIFFUSE_TEXTURES);
        KPqxLayerElementTexture *lTextures = pMesh.GetLayer(0)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES);
        if (lTextures->GetMappingMode() == KPqxLayerElement::eNO_MAPPING)
            lTextures->SetMappingMode(KPqxLayerElement::eALL_SAME);
        return lTexture;
    }
    /// Gives the cube's polygons their material and texture indices, both mapped by polygon.
    static void SetPolygonIndices(KPqxMesh &pMesh, const std::vector<int> &pMaterials, const std::vector<int> &pTextures)
    {
        if (!pMaterials.empty()) {
            pMesh.InitMaterialIndices(KPqxLayerElement::eBY_POLYGON);
            KPqxLayerElementArrayTemplate<int> *lIndices = nullptr;
            pMesh.GetMaterialIndices(&lIndices);
            for (size_t p = 0; p < pMaterials.size(); ++p)
                lIndices->SetAt(int(p), pMaterials[p]);
        }
        if (!pTextures.empty()) {
            KPqxLayerElementTexture *lTextures = pMesh.GetLayer(0)->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES);
            lTextures->SetMappingMode(KPqxLayerElement::eBY_POLYGON);
            lTextures->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
            lTextures->GetIndexArray().Clear();
            for (int lIndex : pTextures)
                lTextures->GetIndexArray().Add(lIndex);
        }
    }

    /// A moved and turned cube with corner normals, UVs by corner, two Phong materials and
    /// two textures by polygon.
    KPqxNode *BuildDressedCube()
    {
        KPqxNode *lNode = AddCube("Box", 1.5);
        lNode->LclRotation.Set(pqxDouble3{{30.0, 45.0, 0.0}});
        KPqxMesh &lMesh = *lNode->GetMesh();
        AddCornerNormals(lMesh);
        lMesh.InitTextureUVIndices(KPqxLayerElement::eBY_POLYGON_VERTEX);
        for (int p = 0; p < 6; ++p)
            for (int k = 0; k < 4; ++k) {
                lMesh.AddTextureUV(KPqxVector2(0.25 * k, 0.125 * p));
                lMesh.SetTextureUVIndex(p, k, p * 4 + k);
            }
        KPqxSurfacePhong *lRed = AddPhong(*lNode, "red", pqxDouble3{{0.75, 0.125, 0.0}});
        lRed->TransparencyFactor.Set(0.25);
        lRed->TransparentColor.Set(pqxDouble3{{1.0, 1.0, 1.0}});
        AddPhong(*lNode, "blue", pqxDouble3{{0.0, 0.25, 1.0}});
        std::filesystem::create_directories(mFolder / "src");
        std::ofstream(mFolder / "src" / "wood.png", std::ios::binary) << "wood";
        std::ofstream(mFolder / "src" / "rock.png", std::ios::binary) << "rock";
        AddTexture(lMesh, "wood", (mFolder / "src" / "wood.png").string());
        AddTexture(lMesh, "rock", (mFolder / "src" / "rock.png").string());
        SetPolygonIndices(lMesh, {0, 0, 1, 1, 0, 1}, {0, 0, 0, 1, 1, 1});
        return lNode;
    }

    /// Writes the scene to the name below the scratch folder; whether `Write` succeeded. The
    /// warnings and the error code are kept.
    bool WriteScene(const std::string &pName = "scene.obj")
    {
        mObjPath = (mFolder / pName).string();
        KPqxWriterObj lWriter(*mManager, 7);
        lWriter.SetIOSettings(mSettings);
        if (!lWriter.FileCreate(mObjPath.c_str()))
            return false;
        const bool lWritten = lWriter.Write(mScene);
        KString lWarnings;
        lWriter.GetWarnings(lWarnings);
        mWarnings = lWarnings.BufferConst();
        mErrorCode = lWriter.GetLastErrorID();
        lWriter.FileClose();
        return lWritten;
    }
    static std::string FileText(const std::string &pPath)
    {
        std::ifstream lFile(pPath, std::ios::binary);
        std::ostringstream lText;
        lText << lFile.rdbuf();
        return lText.str();
    }
    static std::vector<std::string> FileLines(const std::string &pPath)
    {
        std::vector<std::string> lLines;
        std::istringstream lText(FileText(pPath));
        for (std::string lLine; std::getline(lText, lLine);)
            lLines.push_back(lLine);
        return lLines;
    }
    /// The lines of the file that begin with the key and a blank.
    static std::vector<std::string> LinesOf(const std::vector<std::string> &pLines, const std::string &pKey)
    {
        std::vector<std::string> lFound;
        for (const std::string &lLine : pLines)
            if (lLine.rfind(pKey + " ", 0) == 0)
                lFound.push_back(lLine);
        return lFound;
    }
    std::vector<std::string> ObjLines() const { return FileLines(mObjPath); }
    std::string MtlPath() const { return KPqxWriterObj::MaterialFileNameFor(mObjPath.c_str()).BufferConst(); }

    /// Reads the written OBJ file into a fresh scene.
    bool ReadBack(KPqxScene *pScene)
    {
        KPqxReaderObj lReader(*mManager, 2);
        lReader.SetIOSettings(mSettings);
        if (!lReader.FileOpen(mObjPath.c_str()))
            return false;
        const bool lRead = lReader.Read(pScene);
        lReader.FileClose();
        return lRead;
    }

    /// A cube with corner normals, a blend shape whose target moves every point by +1 along x
    /// at the weight, and a skin that moves every point with a bone placed 2 up.
    KPqxNode *BuildDeformedCube(double pWeight)
    {
        KPqxNode *lNode = AddCube("Box");
        KPqxMesh &lMesh = *lNode->GetMesh();
        AddCornerNormals(lMesh);
        KPqxBlendShape *lBlend = KPqxBlendShape::Create(mScene, "blend");
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "channel");
        KPqxShape *lShape = KPqxShape::Create(mScene, "target");
        lShape->InitControlPoints(8);
        for (int i = 0; i < 8; ++i) {
            KPqxVector4 lPoint = lMesh.GetControlPoints()[i];
            lPoint[0] += 1.0;
            lShape->SetControlPointAt(lPoint, i);
        }
        EXPECT_TRUE(lChannel->AddTargetShape(lShape, 100.0));
        EXPECT_TRUE(lBlend->AddBlendShapeChannel(lChannel));
        lChannel->DeformPercent.Set(pWeight);
        lMesh.AddDeformer(lBlend);

        KPqxNode *lBone = KPqxNode::Create(mScene, "bone");
        lBone->LclTranslation.Set(pqxDouble3{{0.0, 2.0, 0.0}});
        mScene->GetRootNode()->AddChild(lBone);
        KPqxSkin *lSkin = KPqxSkin::Create(mScene, "skin");
        KPqxCluster *lCluster = KPqxCluster::Create(mScene, "cluster");
        lCluster->SetLink(lBone);
        lCluster->SetLinkMode(KPqxCluster::eNormal);
        KPqxAffineMatrix lIdentity;
        lIdentity.SetIdentity();
        lCluster->SetTransformMatrix(lIdentity);
        lCluster->SetTransformLinkMatrix(lIdentity);
        for (int i = 0; i < 8; ++i)
            lCluster->AddControlPointIndex(i, 1.0);
        EXPECT_TRUE(lSkin->AddCluster(lCluster));
        lMesh.AddDeformer(lSkin);
        return lNode;
    }
    /// The mesh's corners as positions (world space through its node) in polygon order.
    static std::vector<KPqxVector4> WorldCorners(KPqxNode &pNode)
    {
        const KPqxMesh &lMesh = *pNode.GetMesh();
        const KPqxAffineMatrix lGlobal = pNode.EvaluateGlobalTransform();
        std::vector<KPqxVector4> lCorners;
        for (int p = 0; p < lMesh.GetPolygonCount(); ++p)
            for (int k = 0; k < lMesh.GetPolygonSize(p); ++k)
                lCorners.push_back(lGlobal.MultT(lMesh.GetControlPoints()[lMesh.GetPolygonVertex(p, k)]));
        return lCorners;
    }
    /// The first count components of the points are within 1e-6 of the expected ones.
    static void ExpectNearPoints(const std::vector<KPqxVector4> &pActual, const std::vector<KPqxVector4> &pExpected,
                                 int pCount)
    {
        ASSERT_EQ(pActual.size(), pExpected.size());
        for (size_t i = 0; i < pActual.size(); ++i)
            for (int k = 0; k < pCount; ++k)
                EXPECT_NEAR(pActual[i][k], pExpected[i][k], 1e-6) << "item " << i << " component " << k;
    }

    // The cube's faces, outward with counter-clockwise corners, and their normals.
    static constexpr int cCubeFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    static inline const KPqxVector4 cCubeFaceNormals[6] = {
        KPqxVector4(0, 0, -1, 1), KPqxVector4(0, 0, 1, 1), KPqxVector4(0, -1, 0, 1),
        KPqxVector4(0, 1, 0, 1),  KPqxVector4(-1, 0, 0, 1), KPqxVector4(1, 0, 0, 1)};

    std::filesystem::path mFolder;
    KPqxIOSettings *mSettings;
    std::string mObjPath;
    std::string mWarnings;
    int mErrorCode = -1;
};

} // namespace pqxsdk_2012_0::test
