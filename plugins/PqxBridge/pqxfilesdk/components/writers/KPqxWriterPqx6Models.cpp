// The version-6 writer's "Model" objects and the node attributes that give a node its kind:
// inline inside the node's block when the attribute belongs to it, or as "Geometry" and
// "NodeAttribute" objects of their own otherwise.
#include "writers/KPqxWriterPqx6.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/string/KStringList.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxSubdiv.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "writers/KPqxEmbeddableFile.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <cstdio>

namespace pqxsdk_2012_0 {

namespace {

/// The version of the camera geometry record.
constexpr int cPqx6CameraGeometryVersion = 124;

// The property is read as one three-component value and written as a single field in component
// order, so a position of (1, 2, 3) becomes one field with the values 1, 2, 3. WriteCamera uses it
// for its vectors and for the audio color alike.
void Pqx6WriteDouble3Field(KPqxFile &pFile, const char *pName, const KPqxProperty &pProperty)
{
    const pqxDouble3 lValue = pProperty.Get<pqxDouble3>(ePqxDouble3);
    const double lValues[3] = {lValue[0], lValue[1], lValue[2]};
    pFile.FieldWriteDoublesField(pName, lValues);
}

/// Whether the node lists the attribute as its default one.
bool Pqx6IsDefaultSomewhere(const KPqxNodeAttribute &pAttribute)
{
    // An attribute can be shared by several nodes, so one node is not enough to decide. If node A
    // has another default but node B has this attribute as its default, the answer is true; with
    // no nodes at all it is false.
    for (int i = 0; i < pAttribute.GetNodeCount(); ++i)
        if (const KPqxNode *lNode = pAttribute.GetNode(i); lNode && lNode->GetNodeAttribute() == &pAttribute)
            return true;
    return false;
}

} // namespace

// Writes the nodes connected to the scene in source order. The root node is left out unless
// pWithRoot is set. A null scene counts as success with nothing written.
bool KPqxWriterPqx6::WriteSceneModels(KPqxScene *pScene, bool pWithRoot)
{
    if (!pScene)
        return true;
    const int lCount = pScene->RootProperty.GetSrcObjectCountOfClass(KPqxNode::ClassId);
    for (int i = 0; i < lCount; ++i) {
        auto *lNode = static_cast<KPqxNode *>(pScene->RootProperty.GetSrcObjectOfClass(KPqxNode::ClassId, i));
        if (lNode && (pWithRoot || lNode != pScene->GetRootNode()))
            WriteModel(lNode);
    }
    return true;
}

bool KPqxWriterPqx6::WriteModels(KPqxDocument *pDocument)
{
    // A scene is turned away here because WriteSceneModels handles it, with its choice about the
    // root node. This method is for other documents, where no node is singled out.
    if (!pDocument || KPqxCast<KPqxScene>(pDocument))
        return true;
    const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxNode::ClassId);
    for (int i = 0; i < lCount; ++i)
        if (auto *lNode = static_cast<KPqxNode *>(pDocument->RootProperty.GetSrcObjectOfClass(KPqxNode::ClassId, i)))
            WriteModel(lNode);
    return true;
}

void KPqxWriterPqx6::WriteModel(KPqxNode *pNode)
{
    // Flag 1 is the hidden flag that PreprocessScene sets on objects the layout leaves out. Both
    // tests come before the block is opened, so a refused node leaves no unbalanced block behind.
    if (pNode->GetObjectFlags(1) || !WriteObjectHeader(pNode, "Model"))
        return;
    mFile->FieldWriteBlockBegin();
    WriteModelBody(pNode);
    mFile->FieldWriteBlockEnd();
    mFile->FieldWriteEnd();
}

bool KPqxWriterPqx6::WriteModelBody(KPqxNode *pNode)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("Version", 232);
    // Properties that hold their pivot or limit value already are left alone: setting them
    // again would only notify the node of a change that is none.
    pNode->UpdatePropertiesFromPivotsAndLimits(true);
    // Must follow the update above: the properties are written from their current values, so
    // pivots and limits not yet copied into them would be missing from the file.
    WriteObjectProperties(pNode);
    lFile.FieldWriteBoolField("MultiLayer", pNode->GetMultiLayer());
    lFile.FieldWriteIntField("MultiTake", pNode->GetMultiTake());
    WriteShading(pNode);
    WriteCulling(pNode);
    KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    // An attribute that counts as separate is left to WriteNodeAttributeObjects; any other is
    // written here, inside the node's block.
    if (!IsSeparateAttribute(lAttribute)) {
        // mCurrentNode tells the attribute writers which node's block they are in. It is set only
        // around this call and cleared right after, so that objects written later do not see a
        // stale node.
        mCurrentNode = pNode;
        WriteNodeAttribute(lAttribute);
        mCurrentNode = nullptr;
    }
    return true;
}

// Shared by WriteModelBody, for attributes inside a node's block, and WriteNodeAttributeObjects,
// for those with an object of their own. It writes fields only; the caller opens and closes the
// block around them.
bool KPqxWriterPqx6::WriteNodeAttribute(KPqxNodeAttribute *pAttribute)
{
    if (!pAttribute) {
        WriteNull(nullptr);
        return true;
    }
    // A hidden attribute writes nothing, not even type flags. Returning before the content is
    // loaded also means there is nothing to unload.
    if (pAttribute->GetObjectFlags(1))
        return true;
    // Only content loaded here is released afterwards: content the caller holds stays.
    const bool lLoadedHere = !pAttribute->IsContentLoaded() && pAttribute->LoadContent() == 1;
    using A = KPqxNodeAttribute;
    const int lType = pAttribute->GetAttributeType();
    // Models are written unless the settings say otherwise, and also when there are no settings.
    // The option affects only the kinds in the default branch below: with it off, a camera is
    // still written in full while a mesh becomes a plain null without a name.
    const bool lModels = !mIOSettings || mIOSettings->GetBoolProp(KPqxPqx7Option("Model").BufferConst(), true);
    // Whether the attribute's name and reference follow its fields.
    bool lNamed = true;
    switch (lType) {
    case A::eNull: WriteNull(pAttribute); break;
    case A::eMarker:
        if (KPqxNode *lNode = pAttribute->GetNode())
            WriteTypeFlags(lNode);
        break;
    case A::eSkeleton: WriteSkeleton(pAttribute); break;
    case A::eCamera: WriteCamera(pAttribute); break;
    case A::eLight: WriteLightTypeFlags(static_cast<KPqxLight *>(pAttribute)); break;
    // A LOD group has no fields here, but lNamed stays true, so its name still follows.
    case A::eLodGroup: break;
    default:
        if (!lModels) {
            // Without models every other kind stands in the file as a plain null.
            WriteNull(nullptr);
            lNamed = false;
            break;
        }
        switch (lType) {
        case A::eMesh: WriteMesh(static_cast<KPqxMesh *>(pAttribute)); break;
        case A::eNurb: WriteNurb(static_cast<KPqxNurb *>(pAttribute)); break;
        case A::ePatch: WritePatch(static_cast<KPqxPatch *>(pAttribute)); break;
        case A::eCameraStereo: WriteCameraStereo(pAttribute); break;
        case A::eCameraSwitcher: WriteCameraSwitcher(static_cast<KPqxCameraSwitcher *>(pAttribute)); break;
        case A::eNurbsCurve: WriteNurbsCurve(static_cast<KPqxNurbsCurve *>(pAttribute)); break;
        case A::eTrimNurbsSurface: WriteTrimNurbsSurface(static_cast<KPqxTrimNurbsSurface *>(pAttribute)); break;
        case A::eBoundary: WriteBoundary(static_cast<KPqxBoundary *>(pAttribute)); break;
        case A::eNurbsSurface: WriteNurbsSurface(static_cast<KPqxNurbsSurface *>(pAttribute)); break;
        case A::eShape: break;
        case A::eSubdiv: WriteSubdivision(static_cast<KPqxSubdiv *>(pAttribute)); break;
        // An unknown kind adds neither fields nor a name, unlike a shape, which has no fields but
        // keeps its name.
        default: lNamed = false; break;
        }
        break;
    }
    if (lNamed) {
        mFile->FieldWriteStringField("NodeAttributeName", pAttribute->GetNameWithPrefix());
        // The reference is written by the name the table holds for the referenced object. The
        // search stops at the first match, so at most one NodeAttributeRefTo field appears;
        // without a table or a match there is none.
        if (const KPqxObject *lReferenced = pAttribute->GetReferencedObject(); lReferenced && mReferenceTable)
            for (const ReferenceEntry &lEntry : *mReferenceTable)
                if (lEntry.mReferenced == lReferenced) {
                    mFile->FieldWriteStringField("NodeAttributeRefTo", lEntry.mName);
                    break;
                }
    }
    // A shape's content stays loaded: the geometry it belongs to may still need it.
    if (lLoadedHere && lType != A::eShape)
        pAttribute->UnloadContent();
    return true;
}

// Goes through the attributes connected to the document and gives an object of its own to each one
// that no node's block can take.
void KPqxWriterPqx6::WriteNodeAttributeObjects(KPqxDocument *pDocument)
{
    if (!pDocument)
        return;
    KPqxFile &lFile = *mFile;
    const int lCount = pDocument->RootProperty.GetSrcObjectCountOfClass(KPqxNodeAttribute::ClassId);
    for (int i = 0; i < lCount; ++i) {
        auto *lAttribute =
            static_cast<KPqxNodeAttribute *>(pDocument->RootProperty.GetSrcObjectOfClass(KPqxNodeAttribute::ClassId, i));
        // Shapes get no object here; PreprocessScene lists them among the kinds the layout writes
        // inside other blocks or not at all.
        if (!lAttribute || lAttribute->GetAttributeType() == KPqxNodeAttribute::eShape)
            continue;
        const KPqxNode *lNode = lAttribute->GetNode();
        const KPqxNodeAttribute *lDefault = lNode ? lNode->GetNodeAttribute() : nullptr;
        // When the node's default is a subdivision, its attributes are written as objects even if
        // they are not separate by themselves. A mesh under such a node therefore passes the test
        // below and is neither skipped nor reported.
        const bool lUnderSubdivision = lDefault && lDefault->GetAttributeType() == KPqxNodeAttribute::eSubdiv;
        // An attribute without a node also gets past this test, since there is no block that could
        // hold it.
        if (lNode && !IsSeparateAttribute(lAttribute) && !lUnderSubdivision) {
            // Written inside the block of the node it is the default of; an attribute that is
            // nobody's default has no place in the layout, which is said rather than lost
            // silently.
            if (!Pqx6IsDefaultSomewhere(*lAttribute) && !lAttribute->GetObjectFlags(1)) {
                char lText[1024];
                std::snprintf(lText, sizeof lText,
                              "Node %s has more than one node attribute; only its default attribute was written\n",
                              lNode->GetNameWithPrefix().BufferConst());
                mWarnings += lText;
            }
            continue;
        }
        // The header comes first and may refuse the object, in which case the loop moves on with
        // no block opened. Anything derived from the geometry base class is labelled "Geometry",
        // the rest "NodeAttribute".
        if (!WriteObjectHeader(lAttribute, lAttribute->Is(KPqxGeometryBase::ClassId) ? "Geometry" : "NodeAttribute"))
            continue;
        lFile.FieldWriteBlockBegin();
        WriteObjectProperties(lAttribute);
        WriteNodeAttribute(lAttribute);
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

// Writes one field with a string for each flag, so two flags give two values in the same field.
// The object may be a node or an attribute: cameras, markers and skeletons pass their node,
// WriteNull passes the attribute.
void KPqxWriterPqx6::WriteTypeFlags(KPqxObject *pObject)
{
    const KStringList lFlags = pObject->GetTypeFlags();
    mFile->FieldWriteBegin("TypeFlags");
    for (int i = 0; i < lFlags.GetCount(); ++i)
        mFile->FieldWriteString(lFlags.GetStringAt(i));
    mFile->FieldWriteEnd();
}

void KPqxWriterPqx6::WriteNull(KPqxNodeAttribute *pAttribute)
{
    if (pAttribute) {
        WriteTypeFlags(pAttribute);
        return;
    }
    // With no attribute to ask, the flag is spelled out, so the node still carries a TypeFlags
    // field.
    mFile->FieldWriteBegin("TypeFlags");
    mFile->FieldWriteString("Null");
    mFile->FieldWriteEnd();
}

void KPqxWriterPqx6::WriteSkeleton(KPqxNodeAttribute *pSkeleton)
{
    // Only the four known skeleton kinds have type flags of their own.
    const int lType = static_cast<KPqxSkeleton *>(pSkeleton)->GetSkeletonType();
    // The range test relies on eRoot and eEffector being the lowest and highest of the known
    // kinds. Outside it, or without a node, no type flags are written, though WriteNodeAttribute
    // still adds the name.
    if (KPqxNode *lNode = pSkeleton->GetNode(); lNode && lType >= KPqxSkeleton::eRoot && lType <= KPqxSkeleton::eEffector)
        WriteTypeFlags(lNode);
}

// Called for a camera attribute and again by WriteCameraStereo for each eye. The type flags come
// from the camera's node, so a camera without one writes nothing and returns false.
bool KPqxWriterPqx6::WriteCamera(KPqxNodeAttribute *pAttribute)
{
    auto *lCamera = static_cast<KPqxCamera *>(pAttribute);
    KPqxNode *lNode = lCamera->GetNode();
    if (!lNode)
        return false;
    KPqxFile &lFile = *mFile;
    WriteTypeFlags(lNode);
    lFile.FieldWriteIntField("GeometryVersion", cPqx6CameraGeometryVersion);
    Pqx6WriteDouble3Field(lFile, "Position", lCamera->Position);
    Pqx6WriteDouble3Field(lFile, "Up", lCamera->UpVector);
    Pqx6WriteDouble3Field(lFile, "LookAt", lCamera->InterestPosition);
    lFile.FieldWriteBoolField("ShowInfoOnMoving", lCamera->ShowInfoOnMoving.Get<bool>(ePqxBool));
    lFile.FieldWriteBoolField("ShowAudio", lCamera->ShowAudio.Get<bool>(ePqxBool));
    Pqx6WriteDouble3Field(lFile, "AudioColor", lCamera->AudioColor);
    lFile.FieldWriteDoubleField("CameraOrthoZoom", lCamera->OrthoZoom.Get<double>(ePqxDouble));
    return true;
}

bool KPqxWriterPqx6::WriteCameraStereo(KPqxNodeAttribute *pAttribute)
{
    auto *lStereo = static_cast<KPqxCameraStereo *>(pAttribute);
    KPqxNode *lNode = lStereo->GetNode();
    if (!lNode)
        return false;
    KPqxFile &lFile = *mFile;
    WriteTypeFlags(lNode);
    lFile.FieldWriteIntField("Version", 100);
    // Embedding has to be asked for: it is off by default and without settings. It also needs a
    // binary file, so a text file gets no PrecompFileContent field even with the option on.
    const bool lEmbed = mIOSettings && mIOSettings->GetBoolProp(KPqxPqx7Option("EMBEDDED").BufferConst(), false);
    if (lEmbed && lFile.IsBinary()) {
        const KString lName = lStereo->PrecompFileName.Get();
        const KString lRelative = lStereo->RelativePrecompFileName.Get();
        // The field is opened before the attempt and closed after it whatever the outcome, which
        // keeps the file's structure balanced. A failed embed adds a warning and the rest of the
        // camera is still written.
        lFile.FieldWriteBegin("PrecompFileContent");
        if (!KPqxEmbedRegularFile(lFile, lName.BufferConst(), lRelative.BufferConst())) {
            char lText[1024];
            std::snprintf(lText, sizeof lText, "Could not embed %s\n", lName.BufferConst());
            mWarnings += lText;
        }
        lFile.FieldWriteEnd();
    }
    // Each eye writes its full set of camera fields into the same block, left before right, so
    // field names such as Position can occur twice and only their order tells the eyes apart. A
    // missing eye is passed over.
    if (KPqxCamera *lLeft = lStereo->GetLeftCamera())
        WriteCamera(lLeft);
    if (KPqxCamera *lRight = lStereo->GetRightCamera())
        WriteCamera(lRight);
    return true;
}

} // namespace pqxsdk_2012_0
