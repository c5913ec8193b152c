/*
 * Reads a file through assimp into plain structs that tests can compare, and writes an assimp
 * scene to a file. Reading walks the node tree recursively, then copies meshes, animations,
 * cameras, lights and materials into flat lists. Names and numbers are copied out because the
 * importer owns the scene and frees it when the read returns. Both directions report failure by
 * returning false with assimp's error text, and leave that text alone on success.
 */
#include "support/pqx/AssimpOracle.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/scene.h>

namespace pqxsdk_2012_0::test {

namespace {

// Copies a node and, depth first, everything below it. The count is raised for each child before
// descending, so the node passed in first is not counted: a root with two children, one of which
// has a child of its own, adds 3.
OracleNode OracleNodeOf(const aiNode &pNode, int &ioCount)
{
    OracleNode lNode;
    lNode.mName = pNode.mName.C_Str();
    // In assimp's field names the letter is the row and the digit the column, so the translation
    // a4, b4, c4 lands at indices 3, 7 and 11.
    const aiMatrix4x4 &m = pNode.mTransformation;
    lNode.mLocal = {m.a1, m.a2, m.a3, m.a4, m.b1, m.b2, m.b3, m.b4, m.c1, m.c2, m.c3, m.c4, m.d1, m.d2, m.d3, m.d4};
    lNode.mMeshCount = int(pNode.mNumMeshes);
    for (unsigned i = 0; i < pNode.mNumChildren; ++i) {
        ++ioCount;
        lNode.mChildren.push_back(OracleNodeOf(*pNode.mChildren[i], ioCount));
    }
    return lNode;
}

} // namespace

bool ReadWithOracle(const std::string &pPath, OracleScene &outScene, std::string &outError)
{
    Assimp::Importer lImporter;
    // A scene without meshes is read as it is, not given meshes that draw its nodes.
    lImporter.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    const aiScene *lScene = lImporter.ReadFile(pPath, 0);
    if (!lScene || !lScene->mRootNode) {
        outError = lImporter.GetErrorString();
        return false;
    }
    // Clearing comes after the failure check, so a failed read leaves the caller's scene as it
    // was. It is needed because the totals below are added to and the lists appended to.
    outScene = OracleScene();
    outScene.mRoot = OracleNodeOf(*lScene->mRootNode, outScene.mNodes);
    outScene.mMeshes = int(lScene->mNumMeshes);
    for (unsigned i = 0; i < lScene->mNumMeshes; ++i) {
        const aiMesh &lMesh = *lScene->mMeshes[i];
        outScene.mFaces += int(lMesh.mNumFaces);
        outScene.mVertices += int(lMesh.mNumVertices);
        // The corner count starts at 0 and is summed from the faces: two quads and a triangle give
        // 11.
        OracleMesh lRead{lMesh.mName.C_Str(), int(lMesh.mNumFaces), int(lMesh.mNumVertices), 0,
                         lMesh.HasNormals(), lMesh.HasTextureCoords(0), lMesh.HasVertexColors(0)};
        for (unsigned f = 0; f < lMesh.mNumFaces; ++f)
            lRead.mCorners += int(lMesh.mFaces[f].mNumIndices);
        outScene.mMeshList.push_back(lRead);
        // Meshes with the same name add their bones to one list, and a mesh without bones makes no
        // entry.
        for (unsigned b = 0; b < lMesh.mNumBones; ++b)
            outScene.mBones[lMesh.mName.C_Str()].push_back({lMesh.mBones[b]->mName.C_Str(), int(lMesh.mBones[b]->mNumWeights)});
    }
    for (unsigned a = 0; a < lScene->mNumAnimations; ++a) {
        const aiAnimation &lAnimation = *lScene->mAnimations[a];
        // Key times are stored in ticks. At 24 ticks per second a key at 48 becomes 2.0 seconds;
        // when the file gives no rate, the divisor 1 keeps the times as they are.
        const double lTicks = lAnimation.mTicksPerSecond > 0.0 ? lAnimation.mTicksPerSecond : 1.0;
        for (unsigned c = 0; c < lAnimation.mNumChannels; ++c) {
            const aiNodeAnim &lChannel = *lAnimation.mChannels[c];
            // Position, rotation and scaling keys at the same time merge into one entry of the
            // set. A channel without keys still gets an empty set, so its node is listed.
            std::set<double> &lTimes = outScene.mKeyTimes[lChannel.mNodeName.C_Str()];
            for (unsigned k = 0; k < lChannel.mNumPositionKeys; ++k)
                lTimes.insert(lChannel.mPositionKeys[k].mTime / lTicks);
            for (unsigned k = 0; k < lChannel.mNumRotationKeys; ++k)
                lTimes.insert(lChannel.mRotationKeys[k].mTime / lTicks);
            for (unsigned k = 0; k < lChannel.mNumScalingKeys; ++k)
                lTimes.insert(lChannel.mScalingKeys[k].mTime / lTicks);
        }
    }
    outScene.mMaterials = int(lScene->mNumMaterials);
    outScene.mCameras = int(lScene->mNumCameras);
    outScene.mLights = int(lScene->mNumLights);
    outScene.mAnimations = int(lScene->mNumAnimations);
    for (unsigned i = 0; i < lScene->mNumCameras; ++i)
        outScene.mCameraNames.push_back(lScene->mCameras[i]->mName.C_Str());
    for (unsigned i = 0; i < lScene->mNumLights; ++i) {
        const aiLight &lLight = *lScene->mLights[i];
        outScene.mLightNames.push_back(lLight.mName.C_Str());
        outScene.mLightList.push_back(
            {lLight.mName.C_Str(), int(lLight.mType), {lLight.mColorDiffuse.r, lLight.mColorDiffuse.g, lLight.mColorDiffuse.b}});
    }
    for (unsigned i = 0; i < lScene->mNumMaterials; ++i) {
        const aiMaterial &lMaterial = *lScene->mMaterials[i];
        OracleMaterial lEntry;
        lEntry.mName = lMaterial.GetName().C_Str();
        // Black stays in place when the material has no diffuse colour, since a failed lookup
        // leaves the variable unchanged.
        aiColor3D lDiffuse(0.0f, 0.0f, 0.0f);
        lMaterial.Get(AI_MATKEY_COLOR_DIFFUSE, lDiffuse);
        lEntry.mDiffuse = {lDiffuse.r, lDiffuse.g, lDiffuse.b};
        float lOpacity = 1.0f;
        if (lMaterial.Get(AI_MATKEY_OPACITY, lOpacity) == AI_SUCCESS)
            lEntry.mOpacity = lOpacity;
        aiString lTexture;
        if (lMaterial.GetTexture(aiTextureType_DIFFUSE, 0, &lTexture) == AI_SUCCESS)
            lEntry.mDiffuseTexture = lTexture.C_Str();
        outScene.mMaterialList.push_back(lEntry);
    }
    return true;
}

// The format id, not the file's extension, selects the exporter; an id assimp does not know is
// reported as a failure.
bool WriteWithOracle(const aiScene &pScene, const std::string &pPath, const char *pFormatId, std::string &outError)
{
    Assimp::Exporter lExporter;
    if (lExporter.Export(&pScene, pFormatId, pPath) == AI_SUCCESS)
        return true;
    outError = lExporter.GetErrorString();
    return false;
}

} // namespace pqxsdk_2012_0::test
