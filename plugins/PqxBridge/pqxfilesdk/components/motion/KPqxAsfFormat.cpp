/*
 * Connects the ASF text file to the scene for import and export. Reading parses the file into a
 * skeleton, builds nodes from it and attaches them to the scene only once their names are found
 * unique. Writing checks the node names, builds a skeleton from the selected top node and prints
 * it. In both directions the file has to be opened first, and the finished skeleton ends up in the
 * motion info of the settings or, without settings, is destroyed.
 */
#include "motion/KPqxAsfFormat.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxAsfFile.h"
#include "motion/KPqxAsfNodes.h"
#include "motion/KPqxAsfSceneSkeleton.h"
#include "motion/KPqxMotionOptions.h"
#include "motion/KPqxMotionSupport.h"
#include "scene/KPqxNode.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// Macros, because adjacent string literals join at compile time and each path below can then be a
// constant.
#define PQX_ASF_IMPORT "Import|AdvOptGrp|FileFormat|Acclaim_ASF|"
#define PQX_ASF_EXPORT "Export|AdvOptGrp|FileFormat|Acclaim_ASF|"
constexpr const char *cAsfImportGroup = PQX_ASF_IMPORT;
constexpr const char *cAsfExportGroup = PQX_ASF_EXPORT;
constexpr const char *cAsfReferenceNode = PQX_ASF_IMPORT "MotionCreateReferenceNode";
constexpr const char *cAsfDummyNodes = PQX_ASF_IMPORT "MotionDummyNodes";
constexpr const char *cAsfLimits = PQX_ASF_IMPORT "MotionLimits";
constexpr const char *cAsfBaseTInOffset = PQX_ASF_IMPORT "MotionBaseTInOffset";
constexpr const char *cAsfBaseRInPrerotation = PQX_ASF_IMPORT "MotionBaseRInPrerotation";
constexpr const char *cAsfTranslation = PQX_ASF_EXPORT "MotionTranslation";
#undef PQX_ASF_IMPORT
#undef PQX_ASF_EXPORT

/// Room for "Dummy" after a node name in a bone name.
constexpr size_t cAsfMaxNodeName = 250;

// Checks the node and all its descendants. 250 characters, the 5 of "Dummy" and the terminator
// make 256, exactly the size of a bone's name.
bool AsfNamesFit(const KPqxNode &pNode)
{
    if (std::strlen(pNode.GetName()) > cAsfMaxNodeName)
        return false;
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        if (!AsfNamesFit(*pNode.GetChild(i)))
            return false;
    return true;
}

} // namespace

KPqxReaderAsf::KPqxReaderAsf(KPqxSdkManager &pManager, int pId)
    : KPqxReader(pManager, pId)
{
}

KPqxReaderAsf::~KPqxReaderAsf() = default;

bool KPqxReaderAsf::FileOpen(const char *pFileName)
{
    return KPqxOpenMotionInput(mFile, mFileName, pFileName, GetIOSettings(), mError);
}

bool KPqxReaderAsf::FileClose()
{
    return KPqxCloseMotionInput(mFile, mFileName, mError);
}

// Missing settings are no failure, as reading then uses its defaults; a file that is not open is
// one.
bool KPqxReaderAsf::GetReadOptions(bool)
{
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    if (KPqxIOSettings *lSettings = GetIOSettings()) {
        KPqxSetAcclaimReadOptions(*lSettings, cAsfImportGroup);
    }
    return true;
}

bool KPqxReaderAsf::Read(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionReadScene(pDocument, mFile != nullptr, mError);
    if (!lScene)
        return false;
    KPqxIOSettings *lSettings = GetIOSettings();
    mFile->SetIOSettings(lSettings);
    // Without settings every option takes the default given at the call.
    auto lBool = [lSettings](const char *pPath, bool pDefault) {
        return lSettings ? lSettings->GetBoolProp(pPath, pDefault) : pDefault;
    };
    const bool lDummies = lBool(cAsfDummyNodes, false);
    const bool lLimits = lBool(cAsfLimits, false);
    // The same two flags go to the parse and to `BuildNode`, which must agree on whether offsets
    // and axis rotations sit in the base values or apart from them.
    const bool lT = lBool(cAsfBaseTInOffset, true);
    const bool lR = lBool(cAsfBaseRInPrerotation, true);

    KPqxAsfSkeleton *lSkeleton = KPqxAsfSkeleton::Create();
    // The option asks to keep dummies while the parse asks whether to collapse them, hence the
    // negation. A failed parse leaves the skeleton to be destroyed here.
    if (!mFile->Parse(lSkeleton, !lDummies, lT, lR)) {
        lSkeleton->Destroy();
        mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    KPqxNode *lRoot = BuildNode(lSkeleton->mRoot, lScene, "", lLimits, lT, lR);
    KString lMessage("Duplicate names found:");
    if (!lRoot || !CheckDuplicateNodeNames(lRoot, lMessage)) {
        lSkeleton->Destroy();
        mError.SetLastErrorWithText(eFileCorrupted, lMessage.BufferConst());
        return false;
    }
    KPqxNode *lParent = lScene->GetRootNode();
    if (lBool(cAsfReferenceNode, true)) {
        // A skeleton named "walk" gives "walk:reference", one without a name "ASF:reference".
        const KString lName = KString(lSkeleton->mName[0] ? lSkeleton->mName : "ASF") + ":reference";
        KPqxNode *lReference = KPqxNode::Create(lScene, lName.BufferConst());
        lParent->AddChild(lReference);
        lParent = lReference;
    }
    lParent->AddChild(lRoot);
    // The settings keep the skeleton for later use; with none to take it, it has to be destroyed
    // here.
    if (lSettings)
        lSettings->GetImportMotionInfo().SetASFSkeleton(lSkeleton, true);
    else
        lSkeleton->Destroy();
    return true;
}

KPqxWriterAsf::KPqxWriterAsf(KPqxSdkManager &pManager, int pId)
    : KPqxWriter(pManager, pId)
{
}

KPqxWriterAsf::~KPqxWriterAsf() = default;

bool KPqxWriterAsf::FileCreate(const char *pFileName)
{
    return KPqxCreateMotionOutput(mFile, pFileName, GetIOSettings(), mError);
}

bool KPqxWriterAsf::FileClose()
{
    return KPqxCloseMotionOutput(mFile, mError);
}

void KPqxWriterAsf::GetWriteOptions()
{
    KPqxIOSettings *lSettings = GetIOSettings();
    if (!lSettings)
        return;
    KPqxSetAcclaimWriteOptions(*lSettings, cAsfExportGroup);
}

bool KPqxWriterAsf::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = KPqxMotionWriteScene(pDocument, mError);
    if (!lScene)
        return false;
    if (!mFile) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    // All checks come before the skeleton is created, so their early returns have nothing to free.
    KPqxNode *lRoot = FindSelectedTopNode(lScene);
    if (!lRoot) {
        mError.SetLastErrorWithText(eFileNotCreated, "Scene must have a single root node.");
        return false;
    }
    KString lReport;
    if (!CheckNodeNames(lRoot, lReport)) {
        mError.SetLastErrorWithText(eFileNotCreated, "Spaces are not allowed in ASF node names.");
        return false;
    }
    // Looks below the top node only, which may itself have that name. The reader refuses any other
    // bone called "root".
    if (lRoot->FindChild("root", true)) {
        mError.SetLastErrorWithText(eFileNotCreated, "Model name \"root\" is only allowed for the ASF root node.");
        return false;
    }
    if (!AsfNamesFit(*lRoot)) {
        mError.SetLastErrorWithText(eUnidentifiedError,
                                    "Node names longer than 250 characters are not allowed in ASF files.");
        return false;
    }
    KPqxIOSettings *lSettings = GetIOSettings();
    auto lBool = [lSettings](const char *pPath, bool pDefault) {
        return lSettings ? lSettings->GetBoolProp(pPath, pDefault) : pDefault;
    };
    KPqxVector4 lScale(1.0, 1.0, 1.0, 1.0);
    // Takes the local scaling of the direct parent alone, not of nodes further up; without a
    // parent or with the option off the scale stays 1.
    if (lBool(cMotionExportFromGlobalPosition, true) && lRoot->GetParent()) {
        const KPqxVector4 &lParentScale = lRoot->GetParent()->EvaluateLocalScaling(KTime(KTime::kInfinite));
        lScale = KPqxVector4(lParentScale[0], lParentScale[1], lParentScale[2], 1.0);
    }
    KPqxAsfSkeleton *lSkeleton = KPqxAsfSkeleton::Create();
    BuildSkeletonFromScene(lSkeleton, lRoot, lBool(cAsfTranslation, true), lScale);
    // Needs the finished bones and has to come before the print for its marks to count.
    MarkPostRotation(lSkeleton->mRoot, lRoot);
    const bool lPrinted = mFile->Print(lSkeleton);
    // Done before the print result is looked at, so the skeleton is handed over or destroyed after
    // a failure too.
    if (lSettings)
        lSettings->GetExportMotionInfo().SetASFSkeleton(lSkeleton, true);
    else
        lSkeleton->Destroy();
    // Any failed output is reported as a full disk, whatever its cause.
    if (!lPrinted) {
        mError.SetLastErrorID(eOutOfDiskSpace);
        return false;
    }
    return true;
}

} // namespace pqxsdk_2012_0
