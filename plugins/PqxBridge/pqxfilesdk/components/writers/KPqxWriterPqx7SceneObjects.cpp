// The version-7 writer's blocks of the scene objects without geometry: generic nodes, control
// set plugs, selection nodes and sets, collections, poses, scene references, containers,
// videos and constraints with characters.
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxSelectionSet.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVideo.h"
#include "writers/KPqxWriterPqx7Options.h"
#include "writers/KPqxWriterPqx7State.h"

#include <sys/stat.h>

#include <cstdio>

namespace pqxsdk_2012_0 {

namespace {

/// The version of the scene object blocks.
constexpr int cPqx7SceneObjectVersion = 100;

/// The sixteen fields of a character, each holding one character link (`mGroup` false) or one
/// link group of the character.
struct Pqx7CharacterField
{
    // The field's name in the constraint block, written even when the character has nothing to put
    // in it.
    const char *mName;
    // Chooses which method fills the field, and with it the numbering mNumber belongs to.
    bool mGroup;
    // Passed unchanged to WriteCharacterGroup when mGroup is true and to WriteCharacterLink when
    // it is false: NECK calls the first with 9, REFERENCE the second with 67.
    int mNumber;
};
// The rows are written in this order, which is not the order of their numbers: NECK with 9 comes
// before ROLL with 3. Moving a row moves its field in the file.
constexpr Pqx7CharacterField cPqx7CharacterFields[] = {
    {"REFERENCE", false, 67},      {"LEFT_FLOOR", false, 68},      {"RIGHT_FLOOR", false, 69},
    {"LEFT_HANDFLOOR", false, 88}, {"RIGHT_HANDFLOOR", false, 89}, {"BASE", true, 0},
    {"AUXILIARY", true, 1},        {"SPINE", true, 2},             {"NECK", true, 9},
    {"ROLL", true, 3},             {"SPECIAL", true, 4},           {"LEFTHAND", true, 5},
    {"RIGHTHAND", true, 6},        {"LEFTFOOT", true, 10},         {"RIGHTFOOT", true, 11},
    {"PROPS", true, 7},
};

// Without settings the answer is false, and false is also the fallback handed to the option
// lookup, so embedding has to be asked for.
bool Pqx7Embedding(const KPqxWriterPqx7State &pState)
{
    return pState.mIOSettings && pState.mIOSettings->GetBoolProp(KPqxPqx7Option("EMBEDDED").BufferConst(), false);
}

/// Only regular files are read into a file: a folder, a device or a pipe named by a document
/// would fail the read or block it.
bool Pqx7IsRegularFile(const char *pPath)
{
    // Null and empty paths are turned away before the system call. stat follows symbolic links, so
    // a link to a regular file passes and a link to a folder does not.
    struct stat lStat;
    return pPath && *pPath && ::stat(pPath, &lStat) == 0 && S_ISREG(lStat.st_mode);
}

// Turns a null type name into an empty string, so callers can hand the result on as text without a
// check.
const char *Pqx7TypeName(const KPqxObject &pObject)
{
    const char *lName = pObject.GetTypeName();
    return lName ? lName : "";
}

// Ends the block before the field that holds it, the reverse of how they were opened. The field
// was begun by WriteObjectHeader or by FieldWriteBegin, so call this once for each such pair.
void Pqx7Close(KPqxFile &pFile)
{
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

/// The document's own objects of the class (of exactly that class when asked), in index order,
/// each under the block name with its version under the field name and its properties.
template <typename Members>
void Pqx7WriteOwnObjects(KPqxWriterPqx7 &pWriter, KPqxDocument &pDocument, const KPqxClassId &pClassId,
                         const char *pBlockName, const char *pVersionField, bool pExactClass, Members pMembers)
{
    KPqxWriterPqx7State &s = pWriter.GetState();
    const KPqxProperty &lRoot = pDocument.RootProperty;
    const int lCount = s.mDocumentClasses.CountOf(pDocument, pClassId);
    // Cancelling is looked at only between objects, so a block once begun is also closed.
    for (int i = 0; i < lCount && !s.mCancelled; ++i) {
        KPqxObject *lObject = lRoot.GetSrcObjectOfClass(pClassId, i);
        // The index runs over objects of derived classes too, so an unwanted one is skipped and
        // the count stays as it is. With three collections of which the second is a selection set,
        // an exact search writes blocks for indices 0 and 2. The class test comes before the
        // header because a successful header leaves a field open.
        if ((pExactClass && !(lObject->GetRuntimeClassId() == pClassId)) ||
            !pWriter.WriteObjectHeader(lObject, pBlockName, Pqx7TypeName(*lObject)))
            continue;
        s.mFile->FieldWriteBlockBegin();
        s.mFile->FieldWriteIntField(pVersionField, cPqx7SceneObjectVersion);
        pWriter.WriteObjectProperties(lObject);
        // Runs while the object's block is still open, so whatever the callback writes lands
        // inside it, after the properties. It must close every field it opens.
        pMembers(lObject);
        Pqx7Close(*s.mFile);
    }
}

} // namespace

// Embeds the first path that names a regular file and returns false, writing nothing, when neither
// does. The caller opens and closes the field around the data.
bool KPqxWriterPqx7::EmbedRegularFile(const char *pPath, const char *pAlternativePath)
{
    const bool lPath = Pqx7IsRegularFile(pPath);
    const bool lAlternative = Pqx7IsRegularFile(pAlternativePath);
    if (!lPath && !lAlternative)
        return false;
    // The second argument is given only when both paths are usable. If just the alternative
    // exists, it becomes the main path and null goes with it.
    return mState->mFile->WriteEmbeddedFile(lPath ? pPath : pAlternativePath,
                                            lPath && lAlternative ? pAlternativePath : nullptr);
}

// Returns false when the header is refused, in which case there is no block to close; true means
// the block is complete.
bool KPqxWriterPqx7::WriteGenericNodeBlock(KPqxObject *pObject, const char *pBlockName)
{
    if (!WriteObjectHeader(pObject, pBlockName, Pqx7TypeName(*pObject)))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", cPqx7SceneObjectVersion);
    WriteObjectProperties(pObject);
    Pqx7Close(lFile);
    return true;
}

void KPqxWriterPqx7::WriteControlSetPlugs(KPqxScene &pScene)
{
    KPqxFile &lFile = *mState->mFile;
    // The scene is asked for its plug count only when the class records hold a plug for it;
    // otherwise the count is 0 and the loop does not run.
    const int lPlugs =
        mState->mDocumentClasses.Holds(pScene, KPqxControlSetPlug::ClassId) ? pScene.GetControlSetPlugCount() : 0;
    for (int i = 0; i < lPlugs && !mState->mCancelled; ++i) {
        KPqxControlSetPlug *lPlug = pScene.GetControlSetPlug(i);
        if (!lPlug || !WriteObjectHeader(lPlug, "ControlSetPlug", Pqx7TypeName(*lPlug)))
            continue;
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("Type", Pqx7TypeName(*lPlug));
        lFile.FieldWriteIntField("MultiLayer", 0);
        WriteObjectProperties(lPlug);
        Pqx7Close(lFile);
    }
}

void KPqxWriterPqx7::WriteSelectionNodes(KPqxDocument &pDocument)
{
    // This block carries its version under its own name; the members follow the properties.
    Pqx7WriteOwnObjects(*this, pDocument, KPqxSelectionNode::ClassId, "SelectionNode", "SelectionNode", false,
                        [this](KPqxObject *pObject) {
                            if (auto *lNode = KPqxCast<KPqxSelectionNode>(pObject))
                                WriteSelectionNodeMembers(*lNode);
                        });
}

void KPqxWriterPqx7::WriteSelectionSets(KPqxDocument &pDocument)
{
    // The set's members follow its properties.
    Pqx7WriteOwnObjects(*this, pDocument, KPqxSelectionSet::ClassId, "Collection", "Version", false,
                        [this](KPqxObject *pObject) {
                            if (auto *lSet = KPqxCast<KPqxSelectionSet>(pObject))
                                WriteSelectionSetMembers(*lSet);
                        });
}

// Selection sets go out under the same "Collection" block name from WriteSelectionSets, so
// accepting derived classes here would give each set a second block.
void KPqxWriterPqx7::WriteCollections(KPqxDocument &pDocument)
{
    // Subclasses (selection sets, display layers, ...) have writers of their own.
    Pqx7WriteOwnObjects(*this, pDocument, KPqxCollection::ClassId, "Collection", "Version", true,
                        [](KPqxObject *) {});
}

// The cast is tested before the header is written, so an object that is no pose returns false with
// the file untouched. The pose's entries follow its properties inside the same block.
bool KPqxWriterPqx7::WritePoseBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lPose = KPqxCast<KPqxPose>(pObject);
    if (!lPose || !WriteObjectHeader(pObject, pBlockName, Pqx7TypeName(*pObject)))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Type", lPose->IsBindPose() ? "BindPose" : "RestPose");
    lFile.FieldWriteIntField("Version", cPqx7SceneObjectVersion);
    WriteObjectProperties(pObject);
    WritePoseEntries(*lPose);
    Pqx7Close(lFile);
    return true;
}

bool KPqxWriterPqx7::WriteSceneReferenceBlock(KPqxObject *pObject, const char *pBlockName)
{
    return WriteGenericNodeBlock(pObject, pBlockName);
}

bool KPqxWriterPqx7::WriteContainerBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lContainer = KPqxCast<KPqxContainer>(pObject);
    if (!lContainer || !WriteObjectHeader(pObject, pBlockName, Pqx7TypeName(*pObject)))
        return false;
    KPqxFile &lFile = *mState->mFile;
    const bool lEmbed = Pqx7Embedding(*mState);
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", cPqx7SceneObjectVersion);
    WriteObjectProperties(pObject);
    if (lEmbed) {
        // Writes one "Content" field for each path. The field is closed whether or not the file
        // could be embedded, so a failure leaves it without data, adds a line to mWarnings and
        // lets the container's block go on.
        const auto lContent = [&](const char *pPath) {
            lFile.FieldWriteBegin("Content");
            if (!EmbedRegularFile(pPath, pPath)) {
                char lText[1024];
                // A long path is cut to fit the buffer, at most 1023 characters and the
                // terminator.
                std::snprintf(lText, sizeof lText, "Could not embed %s\n", pPath ? pPath : "");
                mWarnings += lText;
            }
            lFile.FieldWriteEnd();
        };
        // The container's own template comes first, then the templates it extends, in index order.
        // The local string keeps the buffer alive during the call.
        const KString lTemplate = lContainer->TemplatePath.Get();
        lContent(lTemplate.BufferConst());
        if (const KPqxContainerTemplate *lExtended = lContainer->GetContainerTemplate())
            for (int i = 0; i < lExtended->GetExtendTemplateCount(); ++i)
                lContent(lExtended->GetExtendTemplatePath(i));
    }
    Pqx7Close(lFile);
    return true;
}

bool KPqxWriterPqx7::WriteVideoBlock(KPqxObject *pObject, const char *pBlockName)
{
    auto *lVideo = KPqxCast<KPqxVideo>(pObject);
    if (!lVideo || !WriteObjectHeader(pObject, pBlockName, Pqx7TypeName(*pObject)))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBlockBegin();
    const KString lFileName = lVideo->GetFileName();
    // A failed embedding is reported through mError alone: the block is still closed and the
    // method still returns true, so callers have to look at the error as well as the result.
    if (!WriteVideoContent(*lVideo, lFileName.BufferConst(), Pqx7Embedding(*mState)))
        mError.SetLastErrorID(eOutOfMemoryForEmbedding);
    Pqx7Close(lFile);
    return true;
}

bool KPqxWriterPqx7::WriteVideoContent(KPqxVideo &pVideo, const char *pFileName, bool pEmbed)
{
    // An instanced video gets only its properties here; type, file names and content are left out,
    // and the result is that of the property write.
    if (pVideo.GetReferencedObject())
        return WriteObjectProperties(&pVideo);
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteStringField("Type", Pqx7TypeName(pVideo));
    // Copied before SetFileName below, since the caller's pointer may lead into the video's own
    // name. Null becomes an empty name.
    const KString lFileName = pFileName ? pFileName : "";
    const KString lRelative = lFile.GetRelativeFilePath(lFileName.BufferConst());
    // The video itself is changed, and before its properties are written, so that they are taken
    // from the same names as the "Filename" and "RelativeFilename" fields. The relative name
    // depends on the file being written.
    pVideo.SetFileName(lFileName.BufferConst());
    pVideo.SetRelativeFileName(lRelative.BufferConst());
    WriteObjectProperties(&pVideo);
    lFile.FieldWriteIntField("UseMipMap", pVideo.GetUseMipMap() ? 1 : 0);
    lFile.FieldWriteStringField("Filename", lFileName);
    lFile.FieldWriteStringField("RelativeFilename", lRelative);
    if (!pEmbed)
        return true;
    lFile.FieldWriteBegin("Content");
    // The relative name serves as the alternative path. The result is kept until the field is
    // closed, so a failure still leaves the nesting balanced.
    const bool lEmbedded = EmbedRegularFile(lFileName.BufferConst(), lRelative.BufferConst());
    lFile.FieldWriteEnd();
    return lEmbedded;
}

bool KPqxWriterPqx7::WriteConstraintBlock(KPqxObject *pObject, const char *pBlockName)
{
    // Only the cast decides whether the object is accepted; the constraint type matters later, for
    // the character fields.
    auto *lConstraint = KPqxCast<KPqxConstraint>(pObject);
    if (!lConstraint)
        return false;
    // The header refuses only before it opens its field, and then nothing is left open.
    if (!WriteObjectHeader(pObject, pBlockName, Pqx7TypeName(*pObject)))
        return false;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteStringField("Type", Pqx7TypeName(*pObject));
    lFile.FieldWriteIntField("MultiLayer", 0);
    WriteObjectProperties(pObject);
    if (lConstraint->GetConstraintType() == KPqxConstraint::eCharacter) {
        lFile.FieldWriteBoolField("CHARACTERIZE", true);
        lFile.FieldWriteBoolField("LOCK_XFORM", false);
        lFile.FieldWriteBoolField("LOCK_PICK", false);
        // Each field is present, its block holding the link or the group when there is one.
        auto *lCharacter = KPqxCast<KPqxCharacter>(pObject);
        // If the type says character but the cast gave null, the loop still writes every named
        // field, each with an empty block.
        for (const Pqx7CharacterField &lField : cPqx7CharacterFields) {
            lFile.FieldWriteBegin(lField.mName);
            lFile.FieldWriteBlockBegin();
            if (lCharacter && lField.mGroup)
                WriteCharacterGroup(*lCharacter, lField.mNumber, pObject->GetDocument());
            else if (lCharacter)
                WriteCharacterLink(*lCharacter, lField.mNumber, pObject->GetDocument());
            // Closes the character field only; the constraint's own block stays open until after
            // the loop.
            Pqx7Close(lFile);
        }
    }
    Pqx7Close(lFile);
    return true;
}

} // namespace pqxsdk_2012_0
