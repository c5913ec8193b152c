/*
 * Builds four small Assimp scenes by hand and has the oracle write each to a file. The helpers
 * allocate nodes, meshes and materials with plain `new`, and OutsideSceneOf hangs them on one
 * aiScene, whose destructor releases the whole tree. Nodes name meshes by their place in the
 * scene's mesh list, so the two orders must agree. MakeOutsideScenes collects the scenes under the
 * names that WriteOutsideScenes turns into file names.
 */
#include "support/pqx/OutsideScenes.h"

#include "support/pqx/AssimpOracle.h"

#include <assimp/scene.h>

#include <filesystem>

namespace pqxsdk_2012_0::test {

namespace {

// Assimp's destructors free these arrays with `delete[]`, so they must come from `new[]`. Only the
// pointers are copied; the items then belong to whichever structure receives the array.
template <typename T>
T **OutsideArray(const std::vector<T *> &pItems)
{
    T **lArray = new T *[pItems.size()];
    for (size_t i = 0; i < pItems.size(); ++i)
        lArray[i] = pItems[i];
    return lArray;
}

aiNode *OutsideNode(const char *pName, const aiMatrix4x4 &pLocal, const std::vector<unsigned> &pMeshes = {})
{
    aiNode *lNode = new aiNode(pName);
    lNode->mTransformation = pLocal;
    // Without meshes the count and pointer keep the constructor's 0 and null.
    if (!pMeshes.empty()) {
        lNode->mNumMeshes = unsigned(pMeshes.size());
        lNode->mMeshes = new unsigned[pMeshes.size()];
        for (size_t i = 0; i < pMeshes.size(); ++i)
            lNode->mMeshes[i] = pMeshes[i];
    }
    return lNode;
}

// Sets the child list rather than extending it, so call it once per parent with all its children.
// The parent then owns them.
void OutsideAddChildren(aiNode *pParent, const std::vector<aiNode *> &pChildren)
{
    for (aiNode *lChild : pChildren)
        lChild->mParent = pParent;
    pParent->mNumChildren = unsigned(pChildren.size());
    pParent->mChildren = OutsideArray(pChildren);
}

// A mesh of the polygons, one vertex per corner: the corners name the positions; each corner
// gets the normal of its polygon and a UV of its place in the polygon when asked.
aiMesh *OutsideMesh(const char *pName, const std::vector<aiVector3D> &pPositions,
                    const std::vector<std::vector<unsigned>> &pPolygons, bool pNormalsAndUVs)
{
    // The material index stays at the constructor's 0, so each mesh here uses the first material
    // of its scene.
    aiMesh *lMesh = new aiMesh();
    lMesh->mName = pName;
    // Counted beforehand because the vertex arrays are allocated once at their final size: the
    // cube's six quads need 6 * 4 = 24.
    unsigned lCorners = 0;
    for (const std::vector<unsigned> &lPolygon : pPolygons)
        lCorners += unsigned(lPolygon.size());
    lMesh->mNumVertices = lCorners;
    lMesh->mVertices = new aiVector3D[lCorners];
    if (pNormalsAndUVs) {
        lMesh->mNormals = new aiVector3D[lCorners];
        lMesh->mTextureCoords[0] = new aiVector3D[lCorners];
        // Two components tell the library that only u and v count; the third coordinate stays 0.
        lMesh->mNumUVComponents[0] = 2;
    }
    lMesh->mNumFaces = unsigned(pPolygons.size());
    lMesh->mFaces = new aiFace[pPolygons.size()];
    unsigned lVertex = 0;
    bool lTriangles = true;
    for (size_t f = 0; f < pPolygons.size(); ++f) {
        const std::vector<unsigned> &lPolygon = pPolygons[f];
        lTriangles = lTriangles && lPolygon.size() == 3;
        aiFace &lFace = lMesh->mFaces[f];
        lFace.mNumIndices = unsigned(lPolygon.size());
        lFace.mIndices = new unsigned[lPolygon.size()];
        // Every polygon needs at least three corners, and its first three must not lie on one
        // line, or there is no normal to compute. The winding picks the side: for the cube's {0,
        // 3, 2, 1} the edges (0, 2, 0) and (2, 2, 0) give (0, 0, -4), normalized to (0, 0, -1),
        // which points outward.
        const aiVector3D a = pPositions[lPolygon[0]], b = pPositions[lPolygon[1]], c = pPositions[lPolygon[2]];
        const aiVector3D lNormal = ((b - a) ^ (c - a)).Normalize();
        for (size_t k = 0; k < lPolygon.size(); ++k, ++lVertex) {
            // The index runs on across polygons and no vertex is shared, so the second quad of the
            // cube gets 4 to 7. This lets corners at one position carry different normals.
            lFace.mIndices[k] = lVertex;
            lMesh->mVertices[lVertex] = pPositions[lPolygon[k]];
            if (pNormalsAndUVs) {
                lMesh->mNormals[lVertex] = lNormal;
                // Corners 0 to 3 get (0, 0), (1, 0), (1, 1) and (0, 1), so a quad covers the full
                // texture square.
                lMesh->mTextureCoords[0][lVertex] = aiVector3D(k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f, 0.0f);
            }
        }
    }
    // One polygon with other than three corners marks the whole mesh as polygons.
    lMesh->mPrimitiveTypes = lTriangles ? aiPrimitiveType_TRIANGLE : aiPrimitiveType_POLYGON;
    return lMesh;
}

aiMaterial *OutsideMaterial(const char *pName, const aiColor3D &pDiffuse, const char *pTexture = nullptr)
{
    aiMaterial *lMaterial = new aiMaterial();
    const aiString lName(pName);
    // AddProperty copies the value into the material, so the local string may go out of scope.
    lMaterial->AddProperty(&lName, AI_MATKEY_NAME);
    lMaterial->AddProperty(&pDiffuse, 1, AI_MATKEY_COLOR_DIFFUSE);
    if (pTexture) {
        const aiString lFile(pTexture);
        lMaterial->AddProperty(&lFile, AI_MATKEY_TEXTURE_DIFFUSE(0));
    }
    return lMaterial;
}

// Takes ownership of the root with its tree, the meshes and the materials; none of them may be
// used in a second scene.
std::unique_ptr<aiScene, OutsideSceneDelete> OutsideSceneOf(aiNode *pRoot, const std::vector<aiMesh *> &pMeshes,
                                        const std::vector<aiMaterial *> &pMaterials)
{
    std::unique_ptr<aiScene, OutsideSceneDelete> lScene(new aiScene());
    lScene->mRootNode = pRoot;
    lScene->mNumMeshes = unsigned(pMeshes.size());
    lScene->mMeshes = OutsideArray(pMeshes);
    lScene->mNumMaterials = unsigned(pMaterials.size());
    lScene->mMaterials = OutsideArray(pMaterials);
    return lScene;
}

// Corners 0 to 3 go round the square at z = -1 and 4 to 7 round the one at z = 1 in the same
// order, so corner i + 4 lies straight above corner i.
const std::vector<aiVector3D> cOutsideCube = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                              {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

std::unique_ptr<aiScene, OutsideSceneDelete> OutsideCubeScene()
{
    // Each face is wound so that its normal points out of the cube.
    aiMesh *lCube = OutsideMesh("cube", cOutsideCube,
                                {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}}, true);
    aiNode *lRoot = OutsideNode("root", aiMatrix4x4());
    OutsideAddChildren(lRoot, {OutsideNode("cube", aiMatrix4x4(), {0})});
    return OutsideSceneOf(lRoot, {lCube}, {OutsideMaterial("grey", aiColor3D(0.5f, 0.5f, 0.5f))});
}

std::unique_ptr<aiScene, OutsideSceneDelete> OutsideSharedMaterialScene()
{
    aiMesh *lLeft = OutsideMesh("left", cOutsideCube, {{0, 1, 2}, {0, 2, 3}}, true);
    aiMesh *lRight = OutsideMesh("right", cOutsideCube, {{4, 5, 6}, {4, 6, 7}}, true);
    aiMatrix4x4 lShift;
    aiMatrix4x4::Translation(aiVector3D(3, 0, 0), lShift);
    aiNode *lRoot = OutsideNode("root", aiMatrix4x4());
    // The shift moves the right square along x from -1..1 to 2..4, clear of the left one.
    OutsideAddChildren(lRoot, {OutsideNode("west", aiMatrix4x4(), {0}), OutsideNode("east", lShift, {1})});
    return OutsideSceneOf(lRoot, {lLeft, lRight},
                          {OutsideMaterial("shared", aiColor3D(0.8f, 0.2f, 0.1f), "texture.png")});
}

std::unique_ptr<aiScene, OutsideSceneDelete> OutsideNodeTreeScene()
{
    aiMatrix4x4 lMove, lTurn, lGrow;
    aiMatrix4x4::Translation(aiVector3D(1, 2, 3), lMove);
    aiMatrix4x4::Rotation(0.5f, aiVector3D(0, 1, 0), lTurn);
    aiMatrix4x4::Scaling(aiVector3D(2, 3, 4), lGrow);
    aiNode *lRoot = OutsideNode("root", aiMatrix4x4());
    aiNode *lTop = OutsideNode("upper", lMove);
    // Assimp matrices act on column vectors, so the move is applied first and then turned: the
    // node's origin lands near (2.32, 2, 2.15) instead of (1, 2, 3). The scale of the leaf differs
    // per axis, so swapped axes would show.
    aiNode *lMiddle = OutsideNode("middle", lTurn * lMove);
    aiNode *lLeaf = OutsideNode("leaf", lGrow, {0});
    OutsideAddChildren(lMiddle, {lLeaf});
    OutsideAddChildren(lTop, {lMiddle});
    OutsideAddChildren(lRoot, {lTop});
    return OutsideSceneOf(lRoot, {OutsideMesh("leaf", cOutsideCube, {{0, 1, 2}}, false)},
                          {OutsideMaterial("plain", aiColor3D(1, 1, 1))});
}

std::unique_ptr<aiScene, OutsideSceneDelete> OutsideCameraLightScene()
{
    aiMatrix4x4 lBack, lUp;
    aiMatrix4x4::Translation(aiVector3D(0, 0, 10), lBack);
    aiMatrix4x4::Translation(aiVector3D(0, 5, 0), lUp);
    aiNode *lRoot = OutsideNode("root", aiMatrix4x4());
    OutsideAddChildren(lRoot, {OutsideNode("eye", lBack), OutsideNode("lamp", lUp), OutsideNode("floor", aiMatrix4x4(), {0})});
    std::unique_ptr<aiScene, OutsideSceneDelete> lScene = OutsideSceneOf(lRoot, {OutsideMesh("floor", cOutsideCube, {{0, 1, 5, 4}}, false)},
                                                     {OutsideMaterial("plain", aiColor3D(1, 1, 1))});
    aiCamera *lCamera = new aiCamera();
    // Assimp ties a camera or light to the node of the same name and places it by that node's
    // transform, so "eye" and "lamp" must match the names above.
    lCamera->mName = "eye";
    lCamera->mHorizontalFOV = 0.8f;
    lCamera->mAspect = 1.5f;
    lScene->mNumCameras = 1;
    lScene->mCameras = OutsideArray(std::vector<aiCamera *>{lCamera});
    aiLight *lLight = new aiLight();
    lLight->mName = "lamp";
    lLight->mType = aiLightSource_POINT;
    lLight->mColorDiffuse = aiColor3D(1.0f, 0.9f, 0.8f);
    lLight->mAttenuationConstant = 1.0f;
    lScene->mNumLights = 1;
    lScene->mLights = OutsideArray(std::vector<aiLight *>{lLight});
    return lScene;
}

} // namespace

void OutsideSceneDelete::operator()(aiScene *pScene) const
{
    // The type is complete here, so this runs the aiScene destructor, which frees the nodes,
    // meshes, materials, cameras and lights.
    delete pScene;
}

std::vector<OutsideScene> MakeOutsideScenes()
{
    // The names become file names in one folder, so they must differ from one another.
    std::vector<OutsideScene> lScenes;
    lScenes.push_back({"cube", OutsideCubeScene()});
    lScenes.push_back({"shared_material", OutsideSharedMaterialScene()});
    lScenes.push_back({"node_tree", OutsideNodeTreeScene()});
    lScenes.push_back({"camera_light", OutsideCameraLightScene()});
    return lScenes;
}

std::vector<std::string> WriteOutsideScenes(const std::string &pFolder, const char *pFormatId, const char *pExtension,
                                            std::vector<std::string> &outErrors)
{
    // An existing folder is fine; a failure to create one throws.
    std::filesystem::create_directories(pFolder);
    std::vector<std::string> lPaths;
    for (const OutsideScene &lScene : MakeOutsideScenes()) {
        // The dot is added here, so the extension is passed without it: "cube" with "obj" gives
        // "cube.obj".
        const std::string lPath = (std::filesystem::path(pFolder) / (lScene.mName + "." + pExtension)).string();
        std::string lError;
        // Each scene ends up in exactly one of the two lists, and a failure does not stop the
        // rest. The errors are appended to what the caller's vector already holds.
        if (WriteWithOracle(*lScene.mScene, lPath, pFormatId, lError))
            lPaths.push_back(lPath);
        else
            outErrors.push_back(lScene.mName + ": " + lError);
    }
    return lPaths;
}

} // namespace pqxsdk_2012_0::test
