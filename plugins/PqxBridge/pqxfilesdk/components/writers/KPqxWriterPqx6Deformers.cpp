// The version-6 writer's object blocks of skins, clusters, vertex cache deformers, caches,
// binding operators, implementations, poses, control set plugs, constraints and characters.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/math/KPqxAffineMatrix.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxImplementation.h"
#include "readers/KPqxCharacterReading.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "system/KPqxXRefManager.h"
#include "writers/KPqxEmbeddableFile.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The block version of deformers, caches, bindings, implementations and poses.
constexpr int cPqx6ObjectVersion = 100;
/// The block version of a parent-child constraint with a source.
constexpr int cPqx6ParentConstraintVersion = 101;
/// The single links of a character block, with the character node each stands for.
struct Pqx6CharacterLinkField
{
    // Written as the name of the link's field in the file.
    const char *mName;
    int mNodeId;
};
// WriteConstraint walks this table in order and writes one block per row, so the order here is the
// order in the file: REFERENCE with node 67 comes first and RIGHT_HANDFLOOR with node 89 last.
constexpr Pqx6CharacterLinkField cPqx6CharacterLinks[] = {
    {"REFERENCE", 67}, {"LEFT_FLOOR", 68}, {"RIGHT_FLOOR", 69}, {"LEFT_HANDFLOOR", 88}, {"RIGHT_HANDFLOOR", 89}};

/// The sources of the class connected to the document, in index order.
template <typename T>
std::vector<T *> Pqx6SourcesOf(KPqxDocument &pDocument)
{
    // The objects are collected before the caller writes any of them. Null sources are dropped, so
    // the vector can be shorter than the count.
    std::vector<T *> lObjects;
    const int lCount = pDocument.RootProperty.GetSrcObjectCountOfClass(T::ClassId);
    // The cast rests on the class filter: the count and the lookup both ask for T::ClassId, so an
    // index means the same source in both.
    for (int i = 0; i < lCount; ++i)
        if (auto *lObject = static_cast<T *>(pDocument.RootProperty.GetSrcObjectOfClass(T::ClassId, i)))
            lObjects.push_back(lObject);
    return lObjects;
}

/// Sixteen single values, row by row: this version of the file has no arrays.
void Pqx6WriteMatrixField(KPqxFile &pFile, const char *pName, const KPqxAffineMatrix &pMatrix)
{
    pFile.FieldWriteBegin(pName);
    for (int i = 0; i < 16; ++i)
        pFile.FieldWriteDouble(pMatrix.Buffer()[i]);
    pFile.FieldWriteEnd();
}

// One "Entry" field per entry with four strings in fixed order: source, source type, destination,
// destination type. Tables and operators share it through their common base.
void Pqx6WriteEntries(KPqxFile &pFile, const KPqxBindingTableBase &pTable)
{
    for (uint64_t i = 0; i < pTable.GetEntryCount(); ++i) {
        const KPqxBindingTableEntry &lEntry = pTable.GetEntry(size_t(i));
        pFile.FieldWriteBegin("Entry");
        // A null text is written as an empty string, because a skipped one would shift the later
        // strings into the wrong position.
        for (const char *lText : {lEntry.GetSource(), lEntry.GetEntryType(true), lEntry.GetDestination(),
                                  lEntry.GetEntryType(false)})
            pFile.FieldWriteString(lText ? lText : "");
        pFile.FieldWriteEnd();
    }
}

// A property the object does not have reads as false, so the caller can write its flag field
// without checking first.
bool Pqx6BoolProperty(const KPqxObject &pObject, const char *pName)
{
    const KPqxProperty lProperty = pObject.FindProperty(pName);
    return lProperty.IsValid() && lProperty.Get<bool>(ePqxBool);
}

} // namespace

// The shared block of skins, vertex cache deformers, caches and implementations: header, version,
// properties. When the header is refused nothing has been opened, so the early return must not
// close anything; otherwise the last FieldWriteEnd closes the field the header opened.
void KPqxWriterPqx6::WriteVersionedObject(KPqxObject *pObject, const char *pTypeName)
{
    if (!WriteObjectHeader(pObject, pTypeName))
        return;
    mFile->FieldWriteBlockBegin();
    mFile->FieldWriteIntField("Version", cPqx6ObjectVersion);
    WriteObjectProperties(pObject);
    // The cast yields null for the other classes that come through here, so the accuracy appears
    // in skin blocks alone. The field name is file text, and its spelling has to stay as it is.
    if (auto *lSkin = KPqxCast<KPqxSkin>(pObject))
        mFile->FieldWriteDoubleField("Link_DeformAcuracy", lSkin->GetDeformAccuracy());
    mFile->FieldWriteBlockEnd();
    mFile->FieldWriteEnd();
}

// Writes the inside of the block only. WriteDeformers writes the header before this call, opens
// the block around it and closes both afterwards.
bool KPqxWriterPqx6::WriteClusterBody(KPqxCluster *pCluster)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("Version", cPqx6ObjectVersion);
    WriteObjectProperties(pCluster);
    // Only these two modes are named. For a cluster in another link mode no "Mode" field is
    // written, so the field's absence carries that information.
    if (pCluster->GetLinkMode() == KPqxCluster::eAdditive)
        lFile.FieldWriteStringField("Mode", "Additive");
    else if (pCluster->GetLinkMode() == KPqxCluster::eTotal1)
        lFile.FieldWriteStringField("Mode", "Total1");
    lFile.FieldWriteBegin("UserData");
    lFile.FieldWriteString(pCluster->GetUserDataID());
    lFile.FieldWriteString(pCluster->GetUserData());
    lFile.FieldWriteEnd();
    // One count drives both loops, so "Indexes" and "Weights" have equal length and pair up by
    // position: the third weight belongs to the third index. With a count of zero both fields are
    // still written, without values.
    const int lCount = pCluster->GetControlPointIndicesCount();
    lFile.FieldWriteBegin("Indexes");
    for (int i = 0; i < lCount; ++i)
        lFile.FieldWriteInt(pCluster->GetControlPointIndices()[i]);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBegin("Weights");
    for (int i = 0; i < lCount; ++i)
        lFile.FieldWriteDouble(pCluster->GetControlPointWeights()[i]);
    lFile.FieldWriteEnd();
    // The bind matrices are stored relative to the link: a reader multiplies them by
    // "TransformLink" again.
    KPqxAffineMatrix lTransform, lLink;
    pCluster->GetTransformMatrix(lTransform);
    pCluster->GetTransformLinkMatrix(lLink);
    // Inverted once and used for the cluster's and the associate model's matrix. With pure
    // translations, a link at (10, 0, 0) and a transform at (12, 0, 0) give a stored "Transform"
    // of (2, 0, 0); the link times that gives (12, 0, 0) again. The inverse has to stay on the
    // left, as matrix products do not commute.
    const KPqxAffineMatrix lLinkInverse = lLink.Inverse();
    Pqx6WriteMatrixField(lFile, "Transform", lLinkInverse * lTransform);
    Pqx6WriteMatrixField(lFile, "TransformLink", lLink);
    // The associate matrix is written only when a node is connected as the reference model. It
    // sits in a block of its own because its field is also called "Transform" and would otherwise
    // stand beside the cluster's field of that name.
    if (pCluster->SrcModelReference.IsValid() &&
        pCluster->SrcModelReference.GetSrcObjectCountOfClass(KPqxNode::ClassId) > 0) {
        KPqxAffineMatrix lAssociate;
        pCluster->GetTransformAssociateModelMatrix(lAssociate);
        lFile.FieldWriteBegin("AssociateModel");
        lFile.FieldWriteBlockBegin();
        Pqx6WriteMatrixField(lFile, "Transform", lLinkInverse * lAssociate);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    // Unlike the matrices above, the parent matrix is written as the cluster holds it, not
    // relative to the link.
    if (pCluster->IsTransformParentSet()) {
        KPqxAffineMatrix lParent;
        pCluster->GetTransformParentMatrix(lParent);
        Pqx6WriteMatrixField(lFile, "TransformParent", lParent);
    }
    return true;
}

// Compares the property's full hierarchical name with the string children of the settings' list.
// Without settings or without the list nothing is skipped, so embedding is the default.
bool KPqxWriterPqx6::IsEmbeddingSkipped(const KPqxProperty &pProperty) const
{
    if (!mIOSettings)
        return false;
    const KPqxProperty lList = mIOSettings->GetProperty(KPqxPqx7Option("Embedded_Skipped_Properties").BufferConst());
    if (!lList.IsValid())
        return false;
    const KString lName = pProperty.GetHierarchicalName();
    // Children of another type are passed over, and a string has to match the whole name; a
    // partial match does not count.
    for (KPqxProperty lChild = lList.GetChild(); lChild.IsValid(); lChild = lChild.GetSibling())
        if (lChild.GetPropertyDataType().GetType() == ePqxString && lChild.Get<KString>(ePqxString) == lName)
            return true;
    return false;
}

// Returns false only when the content of a file could not be embedded. A refused header counts as
// success with nothing written.
bool KPqxWriterPqx6::WriteBindingTable(KPqxBindingTable *pTable)
{
    if (!WriteObjectHeader(pTable, "BindingTable"))
        return true;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", cPqx6ObjectVersion);
    // Both URL properties have to exist for the steps below: deriving the relative name and
    // embedding the files.
    const bool lBoth = pTable->DescRelativeURL.IsValid() && pTable->DescAbsoluteURL.IsValid();
    // Runs before WriteObjectProperties so that the derived name is among the properties written.
    // A relative name that is already set is kept, and an empty absolute one gives nothing to
    // derive from.
    if (lBoth && pTable->DescRelativeURL.Get().IsEmpty() && !pTable->DescAbsoluteURL.Get().IsEmpty()) {
        // The table keeps the relative name, so that the document holds what was written.
        const KString lAbsolute = pTable->DescAbsoluteURL.Get();
        pTable->DescRelativeURL.Set(KString(lFile.GetRelativeFilePath(lAbsolute.BufferConst())));
    }
    WriteObjectProperties(pTable);
    Pqx6WriteEntries(lFile, *pTable);
    bool lResult = true;
    // Listing either of the two URL properties as skipped turns embedding off for the whole table,
    // whichever of them would have supplied the files.
    if (IsEmbedding() && lBoth && !IsEmbeddingSkipped(pTable->DescRelativeURL) &&
        !IsEmbeddingSkipped(pTable->DescAbsoluteURL)) {
        // The absolute property supplies the references, and the relative one steps in only when
        // the absolute holds none. With no absolute and two relative URLs, lUrls points at the
        // relative property and two "File" blocks follow.
        const KPqxProperty *lUrls = &pTable->DescAbsoluteURL;
        int lCount = KPqxXRefManager::GetUrlCount(*lUrls);
        if (lCount == 0) {
            lUrls = &pTable->DescRelativeURL;
            lCount = KPqxXRefManager::GetUrlCount(*lUrls);
        }
        const KPqxXRefManager *lXRefs = mManager ? mManager->GetXRefManager() : nullptr;
        lFile.FieldWriteIntField("Version", cPqx6ObjectVersion);
        // Each URL gets its own "File" block whether or not it resolves, so the blocks keep the
        // order and the number of the URLs.
        for (int i = 0; i < lCount; ++i) {
            lFile.FieldWriteBegin("File");
            lFile.FieldWriteBlockBegin();
            KString lPath;
            // A reference that names no regular file leaves its block empty.
            if (lXRefs && lXRefs->GetResolvedUrl(*lUrls, i, lPath) && KPqxIsEmbeddableFile(lPath.BufferConst())) {
                lFile.FieldWriteStringField("Filename", lPath);
                lFile.FieldWriteStringField("RelativeFilename", lFile.GetRelativeFilePath(lPath.BufferConst()));
                lFile.FieldWriteBegin("Content");
                // A failure is remembered instead of returned at once: the "Content" field and the
                // blocks around it still have to be closed, and the remaining files are still
                // written.
                if (!lFile.WriteEmbeddedFile(lPath.BufferConst(), nullptr))
                    lResult = false;
                lFile.FieldWriteEnd();
            }
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
        }
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return lResult;
}

bool KPqxWriterPqx6::WriteBindingTables(KPqxDocument *pDocument)
{
    if (pDocument)
        for (KPqxBindingTable *lTable : Pqx6SourcesOf<KPqxBindingTable>(*pDocument))
            WriteBindingTable(lTable);
    return true;
}

// The same header, version, properties and entries as a binding table, with no URLs and no
// embedded files. A refused header counts as success.
bool KPqxWriterPqx6::WriteBindingOperator(KPqxBindingOperator *pOperator)
{
    if (!WriteObjectHeader(pOperator, "BindingOperator"))
        return true;
    mFile->FieldWriteBlockBegin();
    mFile->FieldWriteIntField("Version", cPqx6ObjectVersion);
    WriteObjectProperties(pOperator);
    Pqx6WriteEntries(*mFile, *pOperator);
    mFile->FieldWriteBlockEnd();
    mFile->FieldWriteEnd();
    return true;
}

// Skins, clusters and vertex cache deformers all go out as "Deformer" objects, grouped by class in
// that order. Clusters do not use WriteVersionedObject because their body holds more than the
// version and the properties.
bool KPqxWriterPqx6::WriteDeformers(KPqxDocument *pDocument)
{
    if (!pDocument)
        return true;
    for (KPqxSkin *lSkin : Pqx6SourcesOf<KPqxSkin>(*pDocument))
        WriteVersionedObject(lSkin, "Deformer");
    for (KPqxCluster *lCluster : Pqx6SourcesOf<KPqxCluster>(*pDocument)) {
        // Skipped before the block begins, so that the begin and end calls stay paired.
        if (!WriteObjectHeader(lCluster, "Deformer"))
            continue;
        mFile->FieldWriteBlockBegin();
        WriteClusterBody(lCluster);
        mFile->FieldWriteBlockEnd();
        mFile->FieldWriteEnd();
    }
    for (KPqxVertexCacheDeformer *lDeformer : Pqx6SourcesOf<KPqxVertexCacheDeformer>(*pDocument))
        WriteVersionedObject(lDeformer, "Deformer");
    return true;
}

bool KPqxWriterPqx6::WriteCaches(KPqxDocument *pDocument)
{
    // A cache whose object flag 1 is set gets no block.
    if (pDocument)
        for (KPqxCache *lCache : Pqx6SourcesOf<KPqxCache>(*pDocument))
            if (!lCache->GetObjectFlags(1))
                WriteVersionedObject(lCache, "Cache");
    return true;
}

bool KPqxWriterPqx6::WriteBindingOperators(KPqxDocument *pDocument)
{
    if (pDocument)
        for (KPqxBindingOperator *lOperator : Pqx6SourcesOf<KPqxBindingOperator>(*pDocument))
            WriteBindingOperator(lOperator);
    return true;
}

bool KPqxWriterPqx6::WriteImplementations(KPqxDocument *pDocument)
{
    if (!pDocument)
        return true;
    // An instanced implementation comes before its instances, so that a reader meets it first.
    for (KPqxObject *lImplementation : SourcesByDepth(*pDocument, KPqxImplementation::ClassId))
        WriteVersionedObject(lImplementation, "Implementation");
    return true;
}

// Writes the poses in scene order. A null pose or one whose header is refused is passed over
// before its block is opened.
bool KPqxWriterPqx6::WritePoses(KPqxScene *pScene)
{
    if (!pScene)
        return true;
    KPqxFile &lFile = *mFile;
    for (int i = 0; i < pScene->GetPoseCount(); ++i) {
        KPqxPose *lPose = pScene->GetPose(i);
        if (!lPose || !WriteObjectHeader(lPose, "Pose"))
            continue;
        lFile.FieldWriteBlockBegin();
        // There are just two type names here: whatever is not a bind pose is written as
        // "RestPose".
        lFile.FieldWriteStringField("Type", lPose->IsBindPose() ? "BindPose" : "RestPose");
        lFile.FieldWriteIntField("Version", cPqx6ObjectVersion);
        WriteObjectProperties(lPose);
        WritePoseNodes(lPose);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    return true;
}

// Has the same loop as WritePoses, but the blocks carry the plug's own type name and a
// "MultiLayer" field in place of a version.
bool KPqxWriterPqx6::WriteControlSetPlugs(KPqxScene *pScene)
{
    if (!pScene)
        return true;
    KPqxFile &lFile = *mFile;
    for (int i = 0; i < pScene->GetControlSetPlugCount(); ++i) {
        KPqxControlSetPlug *lPlug = pScene->GetControlSetPlug(i);
        if (!lPlug || !WriteObjectHeader(lPlug, "ControlSetPlug"))
            continue;
        // May be null, in which case the "Type" field is still written, with an empty string.
        const char *lType = lPlug->GetTypeName();
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("Type", lType ? lType : "");
        lFile.FieldWriteIntField("MultiLayer", 0);
        WriteObjectProperties(lPlug);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    return true;
}

bool KPqxWriterPqx6::WriteConstraints(KPqxScene *pScene)
{
    if (!pScene)
        return true;
    // An option counts as on when there are no settings at all, and true is also passed as the
    // fallback for the lookup.
    const auto lOption = [this](const char *pName) {
        return !mIOSettings || mIOSettings->GetBoolProp(KPqxPqx7Option(pName).BufferConst(), true);
    };
    const bool lCharacters = lOption("Character");
    const bool lConstraints = lOption("Constraint");
    // The constraint's type decides which option applies: characters follow "Character", the
    // others "Constraint". With "Constraint" off and "Character" on, only the characters are
    // written.
    for (KPqxConstraint *lConstraint : Pqx6SourcesOf<KPqxConstraint>(*pScene))
        if (lConstraint->GetConstraintType() == KPqxConstraint::eCharacter ? lCharacters : lConstraints)
            WriteConstraint(lConstraint, pScene);
    return true;
}

// Type, "MultiLayer" and properties are common to all constraints; characters and parent
// constraints then add fields of their own inside the same block. A refused header counts as
// success.
bool KPqxWriterPqx6::WriteConstraint(KPqxConstraint *pConstraint, KPqxScene *pScene)
{
    if (!WriteObjectHeader(pConstraint, "Constraint"))
        return true;
    KPqxFile &lFile = *mFile;
    const char *lType = pConstraint->GetTypeName();
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Type", lType ? lType : "");
    lFile.FieldWriteIntField("MultiLayer", 0);
    WriteObjectProperties(pConstraint);
    if (pConstraint->GetConstraintType() == KPqxConstraint::eCharacter) {
        auto *lCharacter = KPqxCast<KPqxCharacter>(pConstraint);
        lFile.FieldWriteBoolField("CHARACTERIZE", Pqx6BoolProperty(*pConstraint, "Characterize"));
        lFile.FieldWriteBoolField("LOCK_XFORM", Pqx6BoolProperty(*pConstraint, "LockXForm"));
        lFile.FieldWriteBoolField("LOCK_PICK", Pqx6BoolProperty(*pConstraint, "LockPick"));
        // Every field is present, its block holding the link or the group when there is one.
        for (const Pqx6CharacterLinkField &lLink : cPqx6CharacterLinks) {
            lFile.FieldWriteBegin(lLink.mName);
            lFile.FieldWriteBlockBegin();
            WriteCharacterLink(lCharacter, lLink.mNodeId, pScene);
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
        }
        for (const KPqxCharacterReading::GroupBlock &lGroup : KPqxCharacterReading::cGroupBlocks) {
            lFile.FieldWriteBegin(lGroup.mName);
            lFile.FieldWriteBlockBegin();
            WriteCharacterGroupLinks(lCharacter, lGroup.mGroup, pScene);
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
        }
    }
    auto *lParent = KPqxCast<KPqxConstraintParent>(pConstraint);
    // The class and the constraint type both have to match before the offset fields are written.
    if (lParent && pConstraint->GetConstraintType() == KPqxConstraint::eParent) {
        // Only the first source is looked at. Without one, neither the version nor the offset is
        // written, which leaves the block with just the common fields.
        if (const KPqxObject *lSource = lParent->GetConstraintSource(0)) {
            lFile.FieldWriteIntField("Version", cPqx6ParentConstraintVersion);
            const KPqxVector4 lRotation = lParent->GetRotationOffset(lSource);
            const KPqxVector4 lTranslation = lParent->GetTranslationOffset(lSource);
            // Nine numbers in a row: rotation, translation, then three zeros. A rotation of (0,
            // 90, 0) and a translation of (5, 0, 0) give 0, 90, 0, 5, 0, 0, 0, 0, 0.
            lFile.FieldWriteBegin("Offset");
            for (const KPqxVector4 *lOffset : {&lRotation, &lTranslation})
                for (int c = 0; c < 3; ++c)
                    lFile.FieldWriteDouble((*lOffset)[c]);
            // No offset is read for the last three places; the zeros keep the field at nine
            // values.
            for (int c = 0; c < 3; ++c)
                lFile.FieldWriteDouble(0.0);
            lFile.FieldWriteEnd();
        }
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return true;
}

} // namespace pqxsdk_2012_0
