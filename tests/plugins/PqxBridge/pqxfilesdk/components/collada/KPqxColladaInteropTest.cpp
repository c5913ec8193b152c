// COLLADA documents written by independent implementations, read by the reader and by an
// independent reader: pycollada's corpus and the scenes assimp writes. Nodes, meshes, polygons
// and corners, the nodes' local transforms, the materials with their diffuse colours and
// textures, the cameras, the lights with their types and colours, the animations with the key
// times of each animated node, and the joints and weights of each skinned mesh equal what the
// independent reader finds, but for the differences listed with their reasons; pycollada finds
// the same geometry and node counts.
#include "DaeNodeReadingFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/math/KPqxAffineMatrix.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "support/pqx/AssimpOracle.h"
#include "support/pqx/OutsideScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pqx_collada_interop_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

// The counts both readers give for one file.
struct InteropCounts
{
    // The nodes below the root; the root itself is not counted.
    int mNodes = 0;
    // Distinct meshes. Polygons and corners are summed over them, so a mesh used by several nodes
    // adds to the three counts once.
    int mMeshes = 0;
    int mPolygons = 0;
    int mCorners = 0;
};

// A file and a count, or the transform of a node ("node " and its name), in which the reader
// differs from the independent reader, and why; "oracle" for a file the oracle cannot read.
struct InteropDifference
{
    // The file name without its folder, as the comparison looks it up.
    const char *mFile;
    // Besides the forms named above this may be "nodes", "meshes", "polygons", "corners",
    // "animations" or "skins", or "material " and a name.
    const char *mWhat;
    const char *mReason;
};
// For counts, animations, skins and "oracle" an entry demands that the difference is still there,
// so an outdated one fails the test. Entries for a node or a material only leave it out of the
// comparison.
const InteropDifference cInteropDifferences[] = {
    {"node_tree.dae", "node viewer", "a lookat places camera nodes only"},
    {"node_tree_bom.dae", "node viewer", "a lookat places camera nodes only"},
    {"node_tree_utf16.dae", "oracle", "the independent reader reads no UTF-16 document"},
    {"skin.dae", "material DefaultMaterial", "the oracle gives the skinned lines, which bind no material, one of its own"},
    {"skin.dae", "meshes", "lines become no mesh"},
    {"skin.dae", "polygons", "lines become no mesh"},
    {"skin.dae", "corners", "lines become no mesh"},
    {"skin.dae", "skins", "the oracle weights every corner of the lines, which share their middle point; ours every point"},
    {"skin_two_joints.dae", "material DefaultMaterial", "the oracle gives a mesh that binds no material one of its own"},
    {"morph.dae", "meshes", "the morph target is a geometry no node instances"},
    {"morph.dae", "polygons", "the independent reader gives the morphed mesh no faces"},
    {"morph.dae", "corners", "the independent reader gives the morphed mesh no faces"},
};

// Both strings must match exactly; a misspelt entry has no effect, and the comparison it was meant
// for goes on as usual.
bool InteropDiffers(const std::string &pFile, const std::string &pWhat)
{
    for (const InteropDifference &lDifference : cInteropDifferences)
        if (pFile == lDifference.mFile && pWhat == lDifference.mWhat)
            return true;
    return false;
}

// CompareWithOracle drives the comparison: it reads a file with both readers, compares the counts
// and transforms itself and hands the rest to the three Compare methods. These look at the scene
// of the latest read, so a file must be finished before the next one is read. The mCompared
// members add up over the files, which lets a test demand that something was really compared.
class PqxColladaInterop : public DaeNodeReadingFixture
{
protected:
    /// The counts of the read scene: nodes below the root, and the distinct meshes with their
    /// polygons and corners.
    InteropCounts CountsOfScene() const
    {
        InteropCounts lCounts;
        // A set, because several nodes may carry the same mesh: two nodes with one mesh give two
        // nodes but one mesh.
        std::set<const KPqxMesh *> lMeshes;
        CountBelow(Root(), lCounts, lMeshes);
        lCounts.mMeshes = int(lMeshes.size());
        for (const KPqxMesh *lMesh : lMeshes) {
            lCounts.mPolygons += lMesh->GetPolygonCount();
            lCounts.mCorners += lMesh->GetPolygonVertexCount();
        }
        return lCounts;
    }
    // Walks the tree in depth. Nodes whose attribute is no mesh are still counted as nodes, and
    // their children are visited too.
    static void CountBelow(KPqxNode *pNode, InteropCounts &ioCounts, std::set<const KPqxMesh *> &ioMeshes)
    {
        for (int i = 0; i < pNode->GetChildCount(); ++i) {
            KPqxNode *lChild = pNode->GetChild(i);
            ++ioCounts.mNodes;
            if (const KPqxMesh *lMesh = KPqxCast<KPqxMesh>(lChild->GetNodeAttribute()))
                ioMeshes.insert(lMesh);
            CountBelow(lChild, ioCounts, ioMeshes);
        }
    }
    /// The local matrices of the nodes below the node by name, in pre-order, ours transposed to
    /// the oracle's column-vector layout; camera and light nodes left out.
    static void OurMatrices(KPqxNode *pNode, std::map<std::string, std::vector<std::array<double, 16>>> &ioMatrices)
    {
        for (int i = 0; i < pNode->GetChildCount(); ++i) {
            KPqxNode *lChild = pNode->GetChild(i);
            // A camera or light node is left out itself, but the walk still goes on to its
            // children.
            if (!KPqxCast<KPqxCamera>(lChild->GetNodeAttribute()) && !KPqxCast<KPqxLight>(lChild->GetNodeAttribute())) {
                const KPqxAffineMatrix &lLocal = lChild->EvaluateLocalTransform();
                std::array<double, 16> lMatrix{};
                // Row and column change places: our entry at row 3, column 0, the X translation,
                // goes to index 0 * 4 + 3 = 3, the end of the first row in the oracle's layout.
                for (int r = 0; r < 4; ++r)
                    for (int c = 0; c < 4; ++c)
                        lMatrix[size_t(c * 4 + r)] = lLocal[r][c];
                // Names need not be unique, so each name keeps a list. The pre-order walk on both
                // sides lets the matrices of equal names be paired by position.
                ioMatrices[lChild->GetName()].push_back(lMatrix);
            }
            OurMatrices(lChild, ioMatrices);
        }
    }
    static void OracleMatrices(const OracleNode &pNode, const std::set<std::string> &pExcluded,
                               std::map<std::string, std::vector<std::array<double, 16>>> &ioMatrices)
    {
        for (const OracleNode &lChild : pNode.mChildren) {
            // The oracle's nodes are left out by name, where ours go by their attribute. The
            // children of an excluded node are still visited.
            if (!pExcluded.count(lChild.mName))
                ioMatrices[lChild.mName].push_back(lChild.mLocal);
            OracleMatrices(lChild, pExcluded, ioMatrices);
        }
    }

    /// Reads the file with both readers and compares; the counts of ours are answered.
    InteropCounts CompareWithOracle(const fs::path &pFile)
    {
        const std::string lName = pFile.filename().string();
        SCOPED_TRACE(lName);
        // Opened in binary mode so that the reader gets the bytes of the file unchanged, which a
        // UTF-16 document depends on.
        std::ifstream lIn(pFile, std::ios::binary);
        EXPECT_TRUE(ReadText(std::string(std::istreambuf_iterator<char>(lIn), {}))) << ::testing::PrintToString(Messages());
        const InteropCounts lOurs = CountsOfScene();
        OracleScene lOracle;
        std::string lError;
        const bool lOracleRead = ReadWithOracle(pFile.string(), lOracle, lError);
        // For a file listed as unreadable to the oracle there is nothing to compare with, so the
        // method ends here with our counts, which the caller can still check against another
        // source.
        if (InteropDiffers(lName, "oracle")) {
            EXPECT_FALSE(lOracleRead) << "the oracle reads it now: drop the listed difference";
            return lOurs;
        }
        // A failure is added by hand because the ASSERT macros return without a value and cannot
        // be used in a method that returns one.
        if (!lOracleRead) {
            ADD_FAILURE() << "the oracle cannot read it: " << lError;
            return lOurs;
        }
        // The oracle's faces stand against our polygons, and its vertices against our corners, not
        // against our control points.
        const struct
        {
            const char *mCount;
            int mOurs;
            int mOracle;
        } lCounts[] = {{"nodes", lOurs.mNodes, lOracle.mNodes},
                       {"meshes", lOurs.mMeshes, lOracle.mMeshes},
                       {"polygons", lOurs.mPolygons, lOracle.mFaces},
                       {"corners", lOurs.mCorners, lOracle.mVertices}};
        for (const auto &lCount : lCounts) {
            // A listed difference is checked for being different, so that the table shrinks when
            // the readers come to agree.
            if (InteropDiffers(lName, lCount.mCount)) {
                EXPECT_NE(lCount.mOurs, lCount.mOracle) << lCount.mCount << " now agree: drop the listed difference";
            } else {
                EXPECT_EQ(lCount.mOurs, lCount.mOracle) << lCount.mCount;
            }
        }

        // The oracle keeps cameras and lights in lists apart from its nodes, so their nodes are
        // recognised by having the same name.
        std::set<std::string> lExcluded(lOracle.mCameraNames.begin(), lOracle.mCameraNames.end());
        lExcluded.insert(lOracle.mLightNames.begin(), lOracle.mLightNames.end());
        std::map<std::string, std::vector<std::array<double, 16>>> lOurMatrices, lOracleMatrices;
        OurMatrices(Root(), lOurMatrices);
        OracleMatrices(lOracle.mRoot, lExcluded, lOracleMatrices);
        for (const auto &[lNode, lMatrices] : lOracleMatrices) {
            const auto lFound = lOurMatrices.find(lNode);
            // A name found on one side only is passed over here; missing nodes show in the node
            // counts instead.
            if (lFound == lOurMatrices.end() || InteropDiffers(lName, "node " + lNode))
                continue;
            // Lists of different length are compared up to the shorter one. The tally grows by one
            // per pair of nodes, not per matrix element.
            for (size_t i = 0; i < lMatrices.size() && i < lFound->second.size(); ++i, ++mComparedNodes)
                for (size_t k = 0; k < 16; ++k)
                    EXPECT_NEAR(lFound->second[i][k], lMatrices[i][k], 1e-4) << "node " << lNode << " element " << k;
        }
        // The three methods use the scene that was read above.
        CompareShading(lName, lOracle);
        CompareAnimation(lName, lOracle);
        CompareSkins(lName, lOracle);
        return lOurs;
    }

    /// The materials on nodes by name, the cameras on nodes, and the lights by the names of
    /// their nodes (the oracle names lights after them).
    void CollectShading(KPqxNode *pNode, std::map<std::string, KPqxSurfaceMaterial *> &ioMaterials,
                        std::set<KPqxCamera *> &ioCameras, std::map<std::string, KPqxLight *> &ioLights) const
    {
        for (int i = 0; i < pNode->GetChildCount(); ++i) {
            KPqxNode *lChild = pNode->GetChild(i);
            // Keyed by name, so a material bound to several nodes is entered once.
            for (int m = 0; m < lChild->GetMaterialCount(); ++m)
                ioMaterials[lChild->GetMaterial(m)->GetName()] = lChild->GetMaterial(m);
            // Kept by pointer, so a camera that two nodes share counts once.
            if (KPqxCamera *lCamera = KPqxCast<KPqxCamera>(lChild->GetNodeAttribute()))
                ioCameras.insert(lCamera);
            if (KPqxLight *lLight = KPqxCast<KPqxLight>(lChild->GetNodeAttribute()))
                ioLights[lChild->GetName()] = lLight;
            CollectShading(lChild, ioMaterials, ioCameras, ioLights);
        }
    }
    /// Material names, diffuse colours and texture file names, camera and light counts, light
    /// types and colours against the oracle's.
    void CompareShading(const std::string &pFile, const OracleScene &pOracle)
    {
        std::map<std::string, KPqxSurfaceMaterial *> lMaterials;
        std::set<KPqxCamera *> lCameras;
        std::map<std::string, KPqxLight *> lLights;
        CollectShading(Root(), lMaterials, lCameras, lLights);
        int lOracleMaterials = 0;
        for (const OracleMaterial &lOracleMaterial : pOracle.mMaterialList) {
            // A listed material is not counted either, which keeps the total below comparable with
            // ours.
            if (InteropDiffers(pFile, ("material " + lOracleMaterial.mName).c_str()))
                continue;
            ++lOracleMaterials;
            SCOPED_TRACE("material " + lOracleMaterial.mName);
            const auto lFound = lMaterials.find(lOracleMaterial.mName);
            // A missing material is reported and the loop goes on, so one run names all that are
            // missing.
            if (lFound == lMaterials.end()) {
                ADD_FAILURE() << "not read";
                continue;
            }
            KPqxSurfaceLambert *lLambert = KPqxCast<KPqxSurfaceLambert>(lFound->second);
            // A fatal check ends this method only. CompareWithOracle then goes on with the
            // animations and skins.
            ASSERT_NE(lLambert, nullptr);
            // The texture is the first object connected to the diffuse property, if there is one.
            const KPqxFileTexture *lTexture = lLambert->DiffuseColor.GetSrcObjectCount() > 0
                                                  ? KPqxCast<KPqxFileTexture>(lLambert->DiffuseColor.GetSrcObject(0))
                                                  : nullptr;
            if (!lOracleMaterial.mDiffuseTexture.empty()) {
                ASSERT_NE(lTexture, nullptr);
                // Only the file names are compared, as the two readers may give different folders
                // for the same image.
                EXPECT_EQ(fs::path(lTexture->GetFileName()).filename(), fs::path(lOracleMaterial.mDiffuseTexture).filename());
                // The diffuse colour is not compared for a textured material.
                continue;
            }
            // Where the oracle finds no texture ours must have none, as otherwise the plain colour
            // would not be what counts.
            EXPECT_EQ(lTexture, nullptr);
            const pqxDouble3 lDiffuse = lLambert->DiffuseColor.Get();
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lDiffuse[c], lOracleMaterial.mDiffuse[size_t(c)], 1e-6) << "diffuse " << c;
        }
        // The loop above looks for the oracle's materials in ours; this total also finds a
        // material that only ours has.
        EXPECT_EQ(int(lMaterials.size()), lOracleMaterials) << "materials";
        EXPECT_EQ(int(lCameras.size()), pOracle.mCameras) << "cameras";
        int lOracleLights = 0;
        for (const OracleLight &lOracleLight : pOracle.mLightList) {
            if (lOracleLight.mType == 4)
                continue; // ambient lights raise the scene's ambient colour instead
            ++lOracleLights;
            SCOPED_TRACE("light " + lOracleLight.mName);
            const auto lFound = lLights.find(lOracleLight.mName);
            if (lFound == lLights.end()) {
                ADD_FAILURE() << "not read";
                continue;
            }
            // Ours: 0 point, 1 directional, 2 spot; the oracle's: 2 point, 1 directional, 3 spot.
            const int lOracleType[] = {2, 1, 3};
            // Our type is the index into the table: a spot light, 2 here, gives 3. The table
            // covers the types 0 to 2.
            EXPECT_EQ(lOracleType[lFound->second->LightType.Get()], lOracleLight.mType);
            const pqxDouble3 lColor = lFound->second->Color.Get();
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lColor[c], lOracleLight.mColor[size_t(c)], 1e-6) << "colour " << c;
        }
        // Finds lights that only ours has. Ambient lights are in neither number.
        EXPECT_EQ(int(lLights.size()), lOracleLights) << "lights";
    }

    /// Every key time, in seconds, of the translation, rotation and scaling curves of each
    /// node below the node, over every stack, by node name.
    void CollectKeyTimes(KPqxNode *pNode, std::map<std::string, std::set<double>> &ioTimes) const
    {
        static const char *const cChannels[3] = {"X", "Y", "Z"};
        const int lStacks = mScene->RootProperty.GetSrcObjectCountOfClass(KPqxAnimStack::ClassId);
        for (int i = 0; i < pNode->GetChildCount(); ++i) {
            KPqxNode *lChild = pNode->GetChild(i);
            for (int s = 0; s < lStacks; ++s) {
                // The objects were asked for by class id, so the static cast gives the right type.
                auto *lStack = static_cast<KPqxAnimStack *>(mScene->RootProperty.GetSrcObjectOfClass(KPqxAnimStack::ClassId, s));
                // Just the first member of a stack is used as its layer. A stack without members
                // gives no layer and therefore no key times.
                KPqxAnimLayer *lLayer = lStack->GetMemberCount() > 0 ? KPqxCast<KPqxAnimLayer>(lStack->GetMember(0)) : nullptr;
                // The times of the nine curves go into one set per node name, so keys that share a
                // time count once: X, Y and Z curves with keys at 0 and 1 give two times, not six.
                for (KPqxProperty *lProperty : {static_cast<KPqxProperty *>(&lChild->LclTranslation),
                                                static_cast<KPqxProperty *>(&lChild->LclRotation),
                                                static_cast<KPqxProperty *>(&lChild->LclScaling)})
                    for (const char *lChannel : cChannels)
                        if (KPqxAnimCurve *lCurve =
                                lLayer ? lProperty->GetCurve(lLayer, lProperty->GetName().BufferConst(), lChannel) : nullptr)
                            for (int k = 0; k < lCurve->GetKeyCount(); ++k)
                                ioTimes[lChild->GetName()].insert(lCurve->GetKeyTime(k).ToSeconds());
            }
            CollectKeyTimes(lChild, ioTimes);
        }
    }
    /// The number of stacks against the oracle's animations, and the key times of each node.
    void CompareAnimation(const std::string &pFile, const OracleScene &pOracle)
    {
        const int lStacks = mScene->RootProperty.GetSrcObjectCountOfClass(KPqxAnimStack::ClassId);
        if (InteropDiffers(pFile, "animations")) {
            EXPECT_NE(lStacks, pOracle.mAnimations) << "animations now agree: drop the listed difference";
        } else {
            EXPECT_EQ(lStacks, pOracle.mAnimations) << "animation stacks";
        }
        std::map<std::string, std::set<double>> lOurs;
        CollectKeyTimes(Root(), lOurs);
        // Goes by the oracle's nodes; the loop at the end covers the other direction.
        for (const auto &[lNode, lTimes] : pOracle.mKeyTimes) {
            SCOPED_TRACE("key times of " + lNode);
            ++mComparedAnimatedNodes;
            // For a node without keys in ours the subscript adds an empty set, which then fails
            // the size check below.
            const std::set<double> &lOurTimes = lOurs[lNode];
            // Must be fatal: the loop below steps through our times without checking for their
            // end, and equal sizes keep it inside the set.
            ASSERT_EQ(lOurTimes.size(), lTimes.size()) << ::testing::PrintToString(lOurTimes);
            // Our set runs in ascending order, and the times are paired by position with the
            // oracle's.
            auto lOur = lOurTimes.begin();
            for (const double lTime : lTimes)
                EXPECT_NEAR(*lOur++, lTime, 1e-6);
        }
        // A node that ours animates and the oracle does not would go unnoticed in the loop above.
        for (const auto &[lNode, lTimes] : lOurs)
            EXPECT_TRUE(pOracle.mKeyTimes.count(lNode)) << lNode << " is animated only in ours";
    }
    /// Per skinned mesh, its joints with weights and their weight counts against the oracle's
    /// bones.
    void CompareSkins(const std::string &pFile, const OracleScene &pOracle)
    {
        // The number of weights by joint name, by mesh name. Two such maps can be compared as a
        // whole, and a failure prints both.
        std::map<std::string, std::map<std::string, int>> lOurs, lOracle;
        const int lSkins = mScene->RootProperty.GetSrcObjectCountOfClass(KPqxSkin::ClassId);
        for (int i = 0; i < lSkins; ++i) {
            auto *lSkin = static_cast<KPqxSkin *>(mScene->RootProperty.GetSrcObjectOfClass(KPqxSkin::ClassId, i));
            // A skin that is attached to no geometry has no mesh name to be entered under.
            if (!lSkin->GetGeometry())
                continue;
            // Joints that move no point are left out, so that a joint without weights on one side
            // makes no difference.
            for (int c = 0; c < lSkin->GetClusterCount(); ++c)
                if (lSkin->GetCluster(c)->GetControlPointIndicesCount() > 0)
                    lOurs[lSkin->GetGeometry()->GetName()][lSkin->GetCluster(c)->GetLink()->GetName()] =
                        lSkin->GetCluster(c)->GetControlPointIndicesCount();
        }
        // A mesh without bones gets no entry, as the outer key is first made inside the inner
        // loop.
        for (const auto &[lMesh, lBones] : pOracle.mBones)
            for (const OracleBone &lBone : lBones)
                lOracle[lMesh][lBone.mName] = lBone.mWeights;
        // Counts the oracle's skinned meshes, including those of a file whose skins are listed as
        // different.
        mComparedSkins += int(lOracle.size());
        if (InteropDiffers(pFile, "skins")) {
            EXPECT_NE(lOurs, lOracle) << "skins now agree: drop the listed difference";
        } else {
            EXPECT_EQ(lOurs, lOracle) << "joints and weight entries by mesh";
        }
    }

    /// The animated nodes and skinned meshes compared, over every file.
    int mComparedAnimatedNodes = 0;
    int mComparedSkins = 0;
    /// The nodes whose transforms were compared, over every file.
    int mComparedNodes = 0;
};

TEST_F(PqxColladaInterop, TheIndependentCorpusReadsAsTheIndependentReaderReadsIt)
{
    const fs::path lCorpus = mFolder / "corpus";
    // The script gets the folder for the documents, and its output, one file name per line, goes
    // into corpus.txt. The quotes hold paths with blanks together.
    const std::string lCommand = std::string("'") + PQX_PYTHON3 + "' '" + PQX_COLLADA_SCRIPTS + "/collada_corpus.py' '" +
                                 lCorpus.string() + "' > '" + (mFolder / "corpus.txt").string() + "'";
    ASSERT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
    std::vector<std::string> lNames;
    std::ifstream lList(mFolder / "corpus.txt");
    for (std::string lName; std::getline(lList, lName);)
        lNames.push_back(lName);
    // With an empty list the loops below would have nothing to check and the test would say
    // nothing.
    ASSERT_FALSE(lNames.empty());

    // pycollada's own geometry and node counts of each document.
    std::string lCountCommand = std::string("'") + PQX_PYTHON3 + "' '" + PQX_COLLADA_SCRIPTS + "/collada_counts.py'";
    // All the documents go to one run of the script, which starts the interpreter once.
    for (const std::string &lName : lNames)
        lCountCommand += " '" + (lCorpus / lName).string() + "'";
    lCountCommand += " > '" + (mFolder / "counts.txt").string() + "'";
    ASSERT_EQ(std::system(lCountCommand.c_str()), 0) << lCountCommand;
    std::map<std::string, std::pair<int, int>> lPyCounts;
    std::ifstream lCountList(mFolder / "counts.txt");
    std::string lName;
    // Each line holds a name, the number of geometries and the number of nodes. The extraction
    // splits at blanks, so the names must contain none.
    for (int lGeometries = 0, lNodes = 0; lCountList >> lName >> lGeometries >> lNodes;)
        lPyCounts[lName] = {lGeometries, lNodes};

    for (const std::string &lFile : lNames) {
        SCOPED_TRACE(lFile);
        const InteropCounts lOurs = CompareWithOracle(lCorpus / lFile);
        // Checked before the subscripts below, which would add an entry with zero counts for a
        // missing name.
        ASSERT_EQ(lPyCounts.count(lFile), 1u);
        // Node counts have no exemption here, so the document that the oracle cannot read is still
        // checked against pycollada.
        EXPECT_EQ(lOurs.mNodes, lPyCounts[lFile].second);
        // A file listed for its mesh count is left out of this comparison too: geometries of lines
        // or a morph target would be counted differently here as well.
        if (!InteropDiffers(lFile, "meshes")) {
            EXPECT_EQ(lOurs.mMeshes, lPyCounts[lFile].first);
        }
    }
    // Nodes are matched by name and unmatched ones passed over, so these lower bounds make sure
    // that transforms, animations and skins were in fact compared.
    EXPECT_GT(mComparedNodes, 10);
    EXPECT_GE(mComparedAnimatedNodes, 3);
    EXPECT_GE(mComparedSkins, 1);
}

TEST_F(PqxColladaInterop, ScenesTheIndependentLibraryWritesReadWithItsCounts)
{
    std::vector<std::string> lErrors;
    // The arguments are the folder, the format to export to and the file extension.
    const std::vector<std::string> lFiles = WriteOutsideScenes((mFolder / "outside").string(), "collada", "dae", lErrors);
    EXPECT_EQ(lErrors, std::vector<std::string>{});
    // One file per scene: a scene that was not written must not drop out of the loop unnoticed.
    ASSERT_EQ(lFiles.size(), MakeOutsideScenes().size());
    for (const std::string &lFile : lFiles)
        CompareWithOracle(lFile);
    // As in the corpus test, a lower bound guards against names that match nowhere.
    EXPECT_GE(mComparedNodes, 7);
}

TEST_F(PqxColladaInterop, TheOutsideScenesAlsoWriteAsObjAnd3ds)
{
    // In these two formats the name of the format is also the file extension, so one string serves
    // for the folder, the format and the extension.
    for (const char *lFormat : {"obj", "3ds"}) {
        SCOPED_TRACE(lFormat);
        std::vector<std::string> lErrors;
        const std::vector<std::string> lFiles = WriteOutsideScenes((mFolder / lFormat).string(), lFormat, lFormat, lErrors);
        EXPECT_EQ(lErrors, std::vector<std::string>{});
        EXPECT_EQ(lFiles.size(), MakeOutsideScenes().size());
        for (const std::string &lFile : lFiles) {
            OracleScene lRead;
            std::string lError;
            // The oracle alone reads these files back; our reader takes no part in this test.
            EXPECT_TRUE(ReadWithOracle(lFile, lRead, lError)) << lFile << ": " << lError;
            // At least one mesh must come back, as a file that reads without error could still
            // hold an empty scene.
            EXPECT_GE(lRead.mMeshes, 1) << lFile;
        }
    }
}

} // namespace pqx_collada_interop_test
