/*
 * Reads the parts of poses, constraints and selection sets that native readers have in common,
 * each function working on the file's current block and closing the fields it opens. Differences
 * between file versions come in as flags, and nodes are found through a lookup the caller passes.
 * An embedded scene is imported by a new importer on the same open file, with a set of options
 * switched off meanwhile. Such imports can lead back here, so a depth counter per thread limits
 * them.
 */
#include "readers/KPqxPoseReading.h"

#include "core/documents/KPqxScene.h"
#include "core/math/KPqxMatrix.h"
#include "core/properties/KPqxProperty.h"
#include "core/string/KString.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "fileio/KPqxImporter.h"
#include "geometry/KPqxSelectionSet.h"
#include "readers/KPqxFieldBlocks.h"
#include "readers/KPqxLayerReading.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxPoses.h"

#include <cstring>
#include <string>

namespace pqxsdk_2012_0::KPqxPoseReading {
namespace {

/// The options an embedded scene's read runs without.
constexpr const char *cEmbeddedReadOptions[] = {
    "Import|AdvOptGrp|FileFormat|Pqx|Model",     "Import|AdvOptGrp|FileFormat|Pqx|Material",
    "Import|AdvOptGrp|FileFormat|Pqx|Texture",   "Import|AdvOptGrp|FileFormat|Pqx|Shape",
    "Import|AdvOptGrp|FileFormat|Pqx|Gobo",      "Import|AdvOptGrp|FileFormat|Pqx|Pivot",
    "Import|AdvOptGrp|FileFormat|Pqx|Animation", "Import|AdvOptGrp|FileFormat|Pqx|Global_Settings"};
constexpr int cEmbeddedReadOptionCount = int(sizeof(cEmbeddedReadOptions) / sizeof(cEmbeddedReadOptions[0]));

/// How deep character poses may nest: their scenes may hold character poses again.
constexpr int cDeepestCharacterPose = 8;
// Raised just around the nested import, so it equals the number of embedded reads now running on
// this thread's call stack. Imports on other threads do not count towards the limit.
thread_local int t_iCharacterPoseDepth = 0;

/// The options switched off for one embedded read, and back to what they were afterwards.
class OptionsOff
{
public:
    explicit OptionsOff(KPqxIOSettings *pSettings)
        : mSettings(pSettings)
    {
        if (!mSettings)
            return;
        // Each value is saved before it is overwritten. An option that has no value reads as false
        // and is therefore written back as false.
        for (int i = 0; i < cEmbeddedReadOptionCount; ++i) {
            mSaved[i] = mSettings->GetBoolProp(cEmbeddedReadOptions[i], false);
            mSettings->SetBoolProp(cEmbeddedReadOptions[i], false);
        }
    }
    ~OptionsOff()
    {
        if (!mSettings)
            return;
        for (int i = 0; i < cEmbeddedReadOptionCount; ++i)
            mSettings->SetBoolProp(cEmbeddedReadOptions[i], mSaved[i]);
    }
    // Not copyable, because a second object would write the saved values back another time.
    OptionsOff(const OptionsOff &) = delete;
    OptionsOff &operator=(const OptionsOff &) = delete;

private:
    KPqxIOSettings *mSettings;
    bool mSaved[cEmbeddedReadOptionCount] = {};
};

/// The matrix of the current "PoseNode" block.
KPqxMatrix ReadMatrix(KPqxFile &pFile, bool pTypedMatrix)
{
    // Without a "Matrix" field the matrix is returned as its default constructor makes it.
    KPqxMatrix lMatrix;
    if (!pFile.FieldReadBegin("Matrix"))
        return lMatrix;
    // The zeros stand in for missing values when a typed array holds fewer than 16; values past
    // the sixteenth are ignored.
    double lValues[16] = {};
    if (pTypedMatrix) {
        const KPqxFieldRun<double> lRun(pFile, true);
        for (int i = 0; i < 16 && i < lRun.Count(); ++i)
            lValues[i] = lRun.At(i);
    } else {
        for (double &lValue : lValues)
            lValue = pFile.FieldReadDouble();
    }
    pFile.FieldReadEnd();
    // The values are stored row by row, so value 12 lands in row 3, column 0.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            lMatrix[r][c] = lValues[4 * r + c];
    return lMatrix;
}

void SetVector(KPqxProperty &pProperty, const double pValues[3])
{
    const pqxDouble3 lValue{{pValues[0], pValues[1], pValues[2]}};
    // The type tag must match the struct the pointer leads to, since the property sees only an
    // address.
    pProperty.Set(&lValue, ePqxDouble3);
}

/// The whole list of the field's integers appended to the list, when the field is present.
void AppendInts(KPqxFile &pFile, const char *pName, KPqxArray<int> &pList)
{
    if (!pFile.FieldReadBegin(pName))
        return;
    const int lCount = pFile.FieldReadGetCount();
    for (int i = 0; i < lCount; ++i)
        pList.Add(pFile.FieldReadInt());
    pFile.FieldReadEnd();
}

} // namespace

void ReadPoseNodes(KPqxFile &pFile, KPqxPose *pPose, bool pBindPose, bool pTypedMatrix,
                   const PoseNodeLookup &pNodeOf)
{
    const int lCount = pFile.FieldReadIntField("NbPoseNodes", 0);
    // A count larger than the fields present stops at the first missing one.
    for (int i = 0; i < lCount && pFile.FieldReadBegin("PoseNode"); ++i) {
        // The lookup runs first and reads what it needs from the node's block, followed by the
        // matrix and the local flag. A bind pose never asks for "Local" and adds its matrices as
        // global ones. An entry whose node is not found is skipped and the next one is read.
        KPqxFieldBlocks::InBlock(pFile, [&] {
            KPqxNode *lNode = pNodeOf(pFile);
            const KPqxMatrix lMatrix = ReadMatrix(pFile, pTypedMatrix);
            const bool lLocal = !pBindPose && pFile.FieldReadIntField("Local", 0) != 0;
            if (pPose && lNode)
                pPose->Add(lNode, lMatrix, lLocal, true);
        });
        pFile.FieldReadEnd();
    }
}

bool ImportEmbeddedScene(KPqxSdkManager &pManager, KPqxIOSettings *pImporterSettings, KPqxIOSettings *pOptionSettings,
                         KPqxFile &pFile, KPqxScene *pScene, bool pMarkLegacy)
{
    // Eight nested reads may run; a ninth finds the counter at 8 and returns false before an
    // importer is created.
    if (!pScene || t_iCharacterPoseDepth >= cDeepestCharacterPose)
        return false;
    KPqxImporter *lImporter = KPqxImporter::Create(&pManager, "");
    if (!lImporter)
        return false;
    lImporter->SetIOSettings(pImporterSettings);
    bool lResult = false;
    {
        // The inner block ends the guard's life before the importer is destroyed, so the options
        // are back while every object involved still exists. They are switched off in
        // pOptionSettings, which is passed separately from the importer's own settings.
        const OptionsOff lOff(pOptionSettings);
        if (pMarkLegacy)
            pFile.SetBeforeVersion6(true);
        ++t_iCharacterPoseDepth;
        lResult = lImporter->ImportFromFile(pScene, &pFile);
        --t_iCharacterPoseDepth;
        if (pMarkLegacy)
            pFile.SetBeforeVersion6(false);
    }
    lImporter->Destroy();
    return lResult;
}

void ReadParentChildOffset(KPqxFile &pFile, KPqxConstraint &pConstraint, bool pOffsetAnywhere)
{
    // The constraint type is tested first, so "Version" is opened only for a parent constraint and
    // an early return leaves no field open.
    if (pConstraint.GetConstraintType() != KPqxConstraint::eParent || !pFile.FieldReadBegin("Version"))
        return;
    const int lVersion = pFile.FieldReadInt();
    if (lVersion == 101) {
        static constexpr const char *cRotation = ".Offset R";
        static constexpr size_t cRotationLength = 9;
        for (KPqxProperty lProperty = pConstraint.GetFirstProperty(); lProperty.IsValid();
             lProperty = pConstraint.GetNextProperty(lProperty)) {
            const KString lName = lProperty.GetName();
            const char *lText = lName.BufferConst();
            const char *lFound = std::strstr(lText, cRotation);
            // The newer readers take a name that ends with the suffix; the older one any that
            // holds it, split at its first place.
            if (!lFound || (!pOffsetAnywhere && std::strlen(lFound) != cRotationLength))
                continue;
            // Without the field every value reads as 0.
            const bool lHasOffset = pFile.FieldReadBegin("Offset");
            // The six numbers are consumed in order, rotation first and then translation, so the
            // rotation loop must run before the other.
            const auto lNext = [&] { return lHasOffset ? pFile.FieldReadDouble() : 0.0; };
            double lRotation[3];
            for (double &lValue : lRotation)
                lValue = lNext();
            SetVector(lProperty, lRotation);
            // The text before the match names the source: "Hand.Offset R" gives "Hand", and the
            // translation goes to "Hand.Offset T" when the constraint has that property.
            std::string lTranslationName(lText, size_t(lFound - lText));
            lTranslationName.append(".Offset T");
            double lTranslation[3];
            for (double &lValue : lTranslation)
                lValue = lNext();
            KPqxProperty lTranslationProperty = pConstraint.FindProperty(lTranslationName.c_str());
            if (lTranslationProperty.IsValid())
                SetVector(lTranslationProperty, lTranslation);
            if (lHasOffset)
                pFile.FieldReadEnd();
            // Only the first matching property is served, as the field is read for a single pair
            // of vectors.
            break;
        }
    }
    pFile.FieldReadEnd();
}

void ReadSelectionNodeFields(KPqxFile &pFile, KPqxSelectionNode &pNode)
{
    pNode.mIsTheNodeInSet = pFile.FieldReadBoolField("IsTheNodeInSet", false);
    // The three lists are appended to, so indices already in the node stay in front of those from
    // the file, and a missing field adds nothing.
    AppendInts(pFile, "VertexIndexArray", pNode.mVertexIndexArray);
    AppendInts(pFile, "EdgeIndexArray", pNode.mEdgeIndexArray);
    AppendInts(pFile, "PolygonIndexArray", pNode.mPolygonIndexArray);
}

} // namespace pqxsdk_2012_0::KPqxPoseReading
