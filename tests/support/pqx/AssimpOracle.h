#pragma once
// An independent reader and writer of outside formats for tests and benchmarks: Debian's
// assimp. Files are read without post-processing, so that every polygon corner is one vertex
// and the faces are the file's polygons.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

struct aiScene;

namespace pqxsdk_2012_0::test {

/// One node as the oracle read it: its local matrix row by row, translation in the last
/// column (column vectors), and its children.
struct OracleNode
{
    std::string mName;
    std::array<double, 16> mLocal{};
    int mMeshCount = 0;
    std::vector<OracleNode> mChildren;
};

/// A material's name, diffuse colour, opacity (1 when the file gives none) and the file of its
/// first diffuse texture (empty: none).
struct OracleMaterial
{
    std::string mName;
    std::array<double, 3> mDiffuse{};
    std::string mDiffuseTexture;
    double mOpacity = 1.0;
};

/// A light's name, type (the oracle's: 1 directional, 2 point, 3 spot, 4 ambient) and colour.
struct OracleLight
{
    std::string mName;
    int mType = 0;
    std::array<double, 3> mColor{};
};

/// A bone of a mesh: the node it names and how many vertex weights it holds.
struct OracleBone
{
    std::string mName;
    int mWeights = 0;
};

/// One mesh as the oracle read it: its faces, its vertices, the corners of all faces, and
/// whether it holds normals, texture coordinates of the first set and colours of the first set.
struct OracleMesh
{
    std::string mName;
    int mFaces = 0;
    int mVertices = 0;
    int mCorners = 0;
    bool mNormals = false;
    bool mUVs = false;
    bool mColors = false;
};

/// What the oracle read from a file. The node count leaves out the root.
struct OracleScene
{
    int mNodes = 0;
    int mMeshes = 0;
    int mFaces = 0;
    int mVertices = 0;
    int mMaterials = 0;
    int mCameras = 0;
    int mLights = 0;
    int mAnimations = 0;
    OracleNode mRoot;
    std::vector<std::string> mCameraNames;
    std::vector<std::string> mLightNames;
    std::vector<OracleMaterial> mMaterialList;
    std::vector<OracleLight> mLightList;
    std::vector<OracleMesh> mMeshList;
    /// The key times, in seconds, of each node the animations move: every position, rotation
    /// and scaling key of every channel of every animation.
    std::map<std::string, std::set<double>> mKeyTimes;
    /// The bones of each mesh that has any, by mesh name.
    std::map<std::string, std::vector<OracleBone>> mBones;
};

/// False, with the oracle's error text, when it cannot read the file.
bool ReadWithOracle(const std::string &pPath, OracleScene &outScene, std::string &outError);
/// Writes the scene in the oracle's format ("collada", "obj", "3ds"); false with its error text.
bool WriteWithOracle(const aiScene &pScene, const std::string &pPath, const char *pFormatId, std::string &outError);

} // namespace pqxsdk_2012_0::test
