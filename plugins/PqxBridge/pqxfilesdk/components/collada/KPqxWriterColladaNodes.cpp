// The COLLADA writer's node tree: node elements, their transforms, the child that carries the
// geometric transform, the attribute instances and the node extras.
#include "collada/KPqxWriterCollada.h"

#include "animation/KPqxAnimCurves.h"
#include "collada/DaeAttributes.h"
#include "collada/DaeBuild.h"
#include "collada/DaeIds.h"
#include "core/documents/KPqxCollections.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxNode.h"

#include <libxml/tree.h>

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// Values whose size is below this count as zero throughout the node writer, which keeps rounding
// noise from producing transform elements. The limit itself counts as nonzero.
constexpr double cZero = 1e-6;
// 1e-6 as a float: the axis of a rotation shorter than this is written as no axis.
constexpr double cAxisLength = 9.999999974752427e-07;
constexpr double cDegreesPerRadian = 57.29577951308232;
// Each text ends in a space because the angle is appended directly: axis 1 with 30 degrees gives
// "0 1 0 30".
const char *const cAxisTexts[3] = {"1 0 0 ", "0 1 0 ", "0 0 1 "};

bool DaeIsNonZero(double pValue)
{
    return std::fabs(pValue) >= cZero;
}

KString VectorText(const KPqxVector4 &pVector)
{
    return DaeNumberText(pVector[0]) + " " + DaeNumberText(pVector[1]) + " " + DaeNumberText(pVector[2]);
}

KPqxVector4 Negated(const KPqxVector4 &pVector)
{
    return KPqxVector4(-pVector[0], -pVector[1], -pVector[2], 0.0);
}

// The pivot node carries its rotation as one rotate element, so the three angles are turned into a
// quaternion and that into an axis and an angle in degrees. A quaternion (0.7071, 0, 0, 0.7071)
// has a half angle of 45 degrees and gives "1 0 0 90".
KString AxisAngleText(const KPqxVector4 &pRotation)
{
    KPqxQuaternion lQuaternion;
    lQuaternion.SetEulerXYZ(pRotation[0], pRotation[1], pRotation[2]);
    // Rounding can push w slightly past 1 or -1, where acos would return NaN and put an unreadable
    // angle into the document.
    const double w = lQuaternion[3] > 1.0 ? 1.0 : lQuaternion[3] < -1.0 ? -1.0 : lQuaternion[3];
    const double lAngle = 2.0 * std::acos(w) * cDegreesPerRadian;
    const double x = lQuaternion[0], y = lQuaternion[1], z = lQuaternion[2];
    const double n = std::sqrt(x * x + y * y + z * z);
    KPqxVector4 lAxis(0, 0, 0, 0);
    // For no rotation the vector part is close to zero and dividing by its length would be
    // meaningless, so the axis stays at 0 0 0.
    if (n > cAxisLength)
        lAxis = KPqxVector4(float(x / n), float(y / n), float(z / n), 0.0);
    return VectorText(lAxis) + " " + DaeNumberText(lAngle);
}

void AddTransform(xmlNode *pElement, const char *pName, const char *pSid, const KString &pText)
{
    DaeSetAttribute(DaeAddElement(pElement, pName, pText.BufferConst()), "sid", pSid);
}


// The rotation axes in document order for each rotation order; any other order as XYZ.
const int cRotationAxes[6][3] = {{2, 1, 0}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1}, {1, 0, 2}, {0, 1, 2}};

} // namespace

bool KPqxWriterCollada::IsNonZeroVector(const KPqxVector4 &pVector)
{
    return DaeIsNonZero(pVector[0]) || DaeIsNonZero(pVector[1]) || DaeIsNonZero(pVector[2]);
}

// Used for scaling, where the neutral value is 1 and not 0. A scaling of (1, 1, 1.0000001) differs
// by less than the limit and counts as uniform.
bool KPqxWriterCollada::DiffersFromUniform(const KPqxVector4 &pVector, double pValue)
{
    return DaeIsNonZero(pVector[0] - pValue) || DaeIsNonZero(pVector[1] - pValue) || DaeIsNonZero(pVector[2] - pValue);
}

// A negative channel asks about all channels, and 0 to 2 about a single axis. A curve without keys
// does not count as animation. Without an animation layer the answer is false, so the transform
// writer then goes by the values alone.
bool KPqxWriterCollada::IsPropertyAnimated(const KPqxProperty &pProperty, int pChannel) const
{
    if (!mAnimLayer || !pProperty.IsValid())
        return false;
    KPqxAnimCurveNode *lCurveNode = pProperty.GetCurveNode(mAnimLayer, false);
    if (!lCurveNode)
        return false;
    for (int c = 0; c < lCurveNode->GetChannelsCount(); ++c) {
        if (pChannel >= 0 && c != pChannel)
            continue;
        const KPqxAnimCurve *lCurve = lCurveNode->GetCurve(c);
        if (lCurve && lCurve->GetKeyCount() > 0)
            return true;
    }
    return false;
}

bool KPqxWriterCollada::IsTranslationAnimated(KPqxNode *pNode) const
{
    return IsPropertyAnimated(pNode->LclTranslation, -1);
}

bool KPqxWriterCollada::IsRotationAnimated(KPqxNode *pNode) const
{
    return IsPropertyAnimated(pNode->LclRotation, -1);
}

bool KPqxWriterCollada::IsScalingAnimated(KPqxNode *pNode) const
{
    return IsPropertyAnimated(pNode->LclScaling, -1);
}

bool KPqxWriterCollada::IsRotationChannelAnimated(KPqxNode *pNode, int pChannel) const
{
    return IsPropertyAnimated(pNode->LclRotation, pChannel);
}

// Writes the node first and then its children below it, depth first. A node whose element cannot
// be created is reported and its whole subtree is left out, since the children would have no
// parent element.
void KPqxWriterCollada::ExportNodeTree(xmlNode *pParent, KPqxNode *pNode)
{
    if (!pNode)
        return;
    xmlNode *lElement = WriteNode(pParent, pNode);
    if (!lElement) {
        AddError(KString("Could not export node ") + pNode->GetName());
        return;
    }
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        ExportNodeTree(lElement, pNode->GetChild(i));
    // A node's extras follow its child nodes, as the document's schema orders them.
    for (xmlNode *lChild = lElement->children; lChild; lChild = lChild->next) {
        if (lChild->type == XML_ELEMENT_NODE && xmlStrEqual(lChild->name, reinterpret_cast<const xmlChar *>("extra"))) {
            if (lChild->next) {
                xmlUnlinkNode(lChild);
                xmlAddChild(lElement, lChild);
            }
            break;
        }
    }
}

xmlNode *KPqxWriterCollada::WriteNode(xmlNode *pParent, KPqxNode *pNode)
{
    xmlNode *lElement = DaeAddElement(pParent, "node");
    if (!lElement)
        return nullptr;
    const char *lName = pNode->GetName();
    DaeSetAttribute(lElement, "name", lName);
    const KPqxProperty lId = pNode->FindProperty("COLLADA_ID");
    // An id stored on the node takes precedence over its name. The string that Get returns is a
    // temporary that lives until the end of this statement, so its buffer may be passed to the
    // call but must not be kept.
    DaeSetAttribute(lElement, "id", lId.IsValid() ? lId.Get<KString>(ePqxString).BufferConst() : lName);
    if (const auto *lLayer = pNode->RootProperty.GetDstObject<KPqxDisplayLayer>(0))
        DaeSetAttribute(lElement, "layer", lLayer->GetName());
    DaeSetAttribute(lElement, "sid", lName);

    mStatus = WriteNodeTransform(lElement, pNode);
    if (!mStatus)
        return lElement;

    // The geometric transform moves the node's own attribute but not its child nodes. It therefore
    // goes into an extra node that holds the instance, while the real children are added to
    // lElement by ExportNodeTree. Written on lElement it would move them too.
    const KPqxVector4 lTranslation = pNode->GetGeometricTranslation(ePqxSourcePivot);
    const KPqxVector4 lRotation = pNode->GetGeometricRotation(ePqxSourcePivot);
    const KPqxVector4 lScaling = pNode->GetGeometricScaling(ePqxSourcePivot);
    xmlNode *lInstanceParent = lElement;
    if (IsNonZeroVector(lTranslation) || IsNonZeroVector(lRotation) || DiffersFromUniform(lScaling, 1.0)) {
        xmlNode *lPivot = DaeAddElement(lElement, "node");
        if (!lPivot)
            return lElement;
        const KString lPivotName = KString(lName) + cDaePivotSuffix;
        DaeSetAttribute(lPivot, "id", lPivotName.BufferConst());
        DaeSetAttribute(lPivot, "name", lPivotName.BufferConst());
        DaeAddElement(lPivot, "translate", VectorText(lTranslation).BufferConst());
        DaeAddElement(lPivot, "rotate", AxisAngleText(lRotation).BufferConst());
        if (DiffersFromUniform(lScaling, 1.0))
            DaeAddElement(lPivot, "scale", VectorText(lScaling).BufferConst());
        // From here the attribute is written below the pivot node. The extras further down still
        // go to lElement, because they describe the node itself.
        lInstanceParent = lPivot;
    }

    mStatus = WriteNodeAttribute(lInstanceParent, pNode);
    if (!mStatus)
        return lElement;

    xmlNode *lExtra = DaeAddElement(lElement, "extra");
    DaeAddElement(DaeAddTechnique(lExtra, "FCOLLADA"), "visibility",
                  DaeNumberText(pNode->Visibility.Get()).BufferConst());
    if (const KPqxNode *lTarget = pNode->GetTarget())
        DaeAddElement(DaeAddTechnique(lExtra, "PQX"), "target",
                      DaeMakeUrl(KString(lTarget->GetName())).BufferConst());
    return lElement;
}

bool KPqxWriterCollada::WriteNodeTransform(xmlNode *pElement, KPqxNode *pNode)
{
    // A skinned mesh gets no transform elements in either mode; WriteMeshInstance places it
    // through the skin controller.
    if (IsSkinned(pNode))
        return true;
    if (mSingleMatrix) {
        // The local matrix is the inverse of the parent's global matrix times the node's global
        // matrix. With a parent at x = 10 and the node at x = 15 the result is a shift of 5. Both
        // must be evaluated at the same time and for the same pivot set, or the parent's part
        // would not cancel. A node without a parent keeps its global matrix.
        KPqxAffineMatrix lMatrix = pNode->EvaluateGlobalTransform(KTime(), KPqxNode::eDestinationPivot);
        if (KPqxNode *lParent = pNode->GetParent())
            lMatrix = lParent->EvaluateGlobalTransform(KTime(), KPqxNode::eDestinationPivot).Inverse() * lMatrix;
        AddTransform(pElement, "matrix", "matrix", DaeMatrixColumnsToText(lMatrix));
        return true;
    }

    const EPqxPivotSet lSet = ePqxSourcePivot;
    // When the rotation space serves for limits only, the offsets, pivots and the pre- and
    // post-rotations are taken as zero. The tests below then skip their elements.
    const bool lPivots = !pNode->GetRotationSpaceForLimitOnly(lSet);
    const KPqxVector4 lNone(0, 0, 0, 0);
    const KPqxVector4 lRotationOffset = lPivots ? pNode->GetRotationOffset(lSet) : lNone;
    const KPqxVector4 lRotationPivot = lPivots ? pNode->GetRotationPivot(lSet) : lNone;
    const KPqxVector4 lScalingOffset = lPivots ? pNode->GetScalingOffset(lSet) : lNone;
    const KPqxVector4 lScalingPivot = lPivots ? pNode->GetScalingPivot(lSet) : lNone;
    const KPqxVector4 lPre = lPivots ? pNode->GetPreRotation(lSet) : lNone;
    const KPqxVector4 lPost = lPivots ? pNode->GetPostRotation(lSet) : lNone;
    const pqxDouble3 lT = pNode->LclTranslation.Get();
    const pqxDouble3 lR = pNode->LclRotation.Get();
    const pqxDouble3 lS = pNode->LclScaling.Get();
    const KPqxVector4 lTranslation(lT[0], lT[1], lT[2], 0.0);
    const KPqxVector4 lScaling(lS[0], lS[1], lS[2], 0.0);

    // COLLADA applies the transform listed last to the point first, so the order of these blocks
    // is part of the result and must not change. A zero translation is still written if it is
    // animated, since an animation channel needs an element with that sid to target.
    if (IsNonZeroVector(lTranslation) || IsTranslationAnimated(pNode))
        AddTransform(pElement, "translate", "translate", VectorText(lTranslation));
    if (IsNonZeroVector(lRotationOffset))
        AddTransform(pElement, "translate", "rotatePivotTranslation", VectorText(lRotationOffset));
    if (IsNonZeroVector(lRotationPivot))
        AddTransform(pElement, "translate", "rotatePivot", VectorText(lRotationPivot));
    const char *const lJointSids[3] = {"jointOrientX", "jointOrientY", "jointOrientZ"};
    // Runs from Z down to X, so X acts first. The joint orientation keeps this order whatever
    // rotation order the node has.
    for (int a = 2; a >= 0; --a)
        if (DaeIsNonZero(lPre[a]))
            AddTransform(pElement, "rotate", lJointSids[a], KString(cAxisTexts[a]) + DaeNumberText(lPre[a]));
    EPqxRotationOrder lOrder = ePqxEulerXYZ;
    pNode->GetRotationOrder(lSet, lOrder);
    // An order outside the range from XYZ to ZYX has no row in the axis table and uses row 0,
    // which lists Z, Y, X.
    const int lOrderIndex = lOrder >= ePqxEulerXYZ && lOrder <= ePqxEulerZYX ? int(lOrder) : 0;
    const char *const lRotateSids[3] = {"rotateX", "rotateY", "rotateZ"};
    // For XYZ an axis that is zero and not animated is left out: angles (0, 30, 0) give a single
    // rotateY. For other orders all three axes are written even if zero, so that the axis order
    // can be read from the document.
    for (int lAxis : cRotationAxes[lOrderIndex])
        if (DaeIsNonZero(lR[lAxis]) || IsRotationChannelAnimated(pNode, lAxis) || lOrder != ePqxEulerXYZ)
            AddTransform(pElement, "rotate", lRotateSids[lAxis], KString(cAxisTexts[lAxis]) + DaeNumberText(lR[lAxis]));
    const char *const lPostSids[3] = {"post-rotationX", "post-rotationY", "post-rotationZ"};
    for (int a = 2; a >= 0; --a)
        if (DaeIsNonZero(lPost[a]))
            AddTransform(pElement, "rotate", lPostSids[a], KString(cAxisTexts[a]) + DaeNumberText(lPost[a]));
    // Has to be written under the same condition as rotatePivot above, because the two cancel each
    // other around the rotation.
    if (IsNonZeroVector(lRotationPivot))
        AddTransform(pElement, "translate", "rotatePivotInverse", VectorText(Negated(lRotationPivot)));
    if (IsNonZeroVector(lScalingOffset))
        AddTransform(pElement, "translate", "scalePivotTranslation", VectorText(lScalingOffset));
    if (IsNonZeroVector(lScalingPivot))
        AddTransform(pElement, "translate", "scalePivot", VectorText(lScalingPivot));
    if (DiffersFromUniform(lScaling, 1.0) || IsScalingAnimated(pNode))
        AddTransform(pElement, "scale", "scale", VectorText(lScaling));
    // Closes the pair opened by scalePivot. With the pivot at x = 5 and a scaling of 2, a point at
    // 6 goes to 1, then 2, then 7, while the pivot itself stays at 5.
    if (IsNonZeroVector(lScalingPivot))
        AddTransform(pElement, "translate", "scalePivotInverse", VectorText(Negated(lScalingPivot)));
    return true;
}

// Returns false only when a camera, light or geometry could not be written. Unsupported kinds give
// a warning and true, so the node keeps its transform and extras. A node without an attribute is
// also a success.
bool KPqxWriterCollada::WriteNodeAttribute(xmlNode *pElement, KPqxNode *pNode)
{
    KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    if (!lAttribute)
        return true;
    const KString lLoses = KString("Node ") + pNode->GetName() +
                           " will lose its geometric information. The node transforms will be saved.";
    switch (lAttribute->GetAttributeType()) {
    case KPqxNodeAttribute::eNull:
        AddWarning(KString("Null not supported by COLLADA. ") + lLoses);
        return true;
    case KPqxNodeAttribute::eMarker:
        AddWarning(KString("Marker not supported by COLLADA. ") + lLoses);
        return true;
    case KPqxNodeAttribute::eCameraSwitcher:
        AddWarning(KString("Camera switcher not supported by COLLADA. ") + lLoses);
        return true;
    case KPqxNodeAttribute::eSkeleton:
        DaeSetAttribute(pElement, "type", "JOINT");
        return true;
    case KPqxNodeAttribute::eNurb:
    case KPqxNodeAttribute::ePatch:
        AddWarning(KString("Nurbs and Patches not supported by COLLADA. Node ") + pNode->GetName() +
                   " will be triangulated.");
        // The converter has to leave a mesh on the node, because WriteMesh asks the node for one
        // next and reports an error otherwise. The code after the switch reads the attribute from
        // the node again and does not use lAttribute.
        KPqxGeometryConverter(mManager).TriangulateNodeGeometry(pNode);
        break;
    case KPqxNodeAttribute::eMesh:
        // WritePolygons writes triangles without a vcount list when mTriangulate is set, so the
        // mesh has to be split before its geometry is written.
        if (mTriangulate)
            KPqxGeometryConverter(mManager).TriangulateNodeGeometry(pNode);
        break;
    case KPqxNodeAttribute::eCamera:
    case KPqxNodeAttribute::eLight: {
        const bool lCamera = lAttribute->GetAttributeType() == KPqxNodeAttribute::eCamera;
        xmlNode *lLibraryElement = lCamera ? WriteCameraToLibrary(pNode) : WriteLightToLibrary(pNode);
        if (!lLibraryElement)
            return false;
        DaeSetAttribute(DaeAddElement(pElement, lCamera ? "instance_camera" : "instance_light"), "url",
                        DaeMakeUrl(DaeGetAttribute(lLibraryElement, "id")).BufferConst());
        return true;
    }
    default:
        AddWarning(KString("Unknown geometry. ") + lLoses);
        return true;
    }
    xmlNode *lGeometry = WriteGeometryOfNode(pNode);
    if (!lGeometry)
        return false;
    WriteMeshInstance(pElement, pNode, lGeometry);
    return true;
}

// The cast relies on the caller: WriteNodeAttribute gets here only for NURBS, patches and meshes.
// The instance refers to the skin controller if there is one, else to the morph controller, else
// to the geometry itself, so a mesh with both skin and shapes is bound through its skin.
void KPqxWriterCollada::WriteMeshInstance(xmlNode *pElement, KPqxNode *pNode, xmlNode *pGeometry)
{
    const auto *lGeometry = static_cast<const KPqxGeometry *>(pNode->GetNodeAttribute());
    const KString lName(pNode->GetName());
    const bool lSkinned = IsSkinned(pNode);
    const bool lMorphed = !lSkinned && lGeometry && lGeometry->GetShapeCount() > 0;
    const KString lUrl = lSkinned   ? DaeMakeUrl(lName + cDaeSkinSuffix)
                         : lMorphed ? DaeMakeUrl(lName + cDaeMorphSuffix)
                                    : DaeMakeUrl(DaeGetAttribute(pGeometry, "id"));
    xmlNode *lInstance = DaeAddElement(pElement, lSkinned || lMorphed ? "instance_controller" : "instance_geometry");
    DaeSetAttribute(lInstance, "url", lUrl.BufferConst());
    if (pNode->GetMaterialCount() == 0)
        return;
    xmlNode *lCommon = DaeAddElement(DaeAddElement(lInstance, "bind_material"), "technique_common");
    for (int m = 0; m < pNode->GetMaterialCount(); ++m) {
        const KPqxSurfaceMaterial *lMaterial = pNode->GetMaterial(m);
        if (!lMaterial)
            continue;
        xmlNode *lBinding = DaeAddElement(lCommon, "instance_material");
        // The symbol must equal the one on the polygon sets and the target must lead to the id
        // given by WriteMaterial. Both are the material's name, the target in the form of a url.
        DaeSetAttribute(lBinding, "symbol", lMaterial->GetName());
        DaeSetAttribute(lBinding, "target", DaeMakeUrl(KString(lMaterial->GetName())).BufferConst());
    }
}

// Counts the clusters over all skin deformers, so a skin without clusters does not make the mesh
// skinned. The transform, the controller and the instance all depend on this one answer; if they
// decided separately, an instance could refer to a controller that was not written.
bool KPqxWriterCollada::IsSkinned(KPqxNode *pNode)
{
    KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    if (!lAttribute || lAttribute->GetAttributeType() != KPqxNodeAttribute::eMesh)
        return false;
    const auto *lGeometry = static_cast<const KPqxGeometry *>(lAttribute);
    int lClusters = 0;
    for (int i = 0; i < lGeometry->GetDeformerCount(KPqxDeformer::eSkin); ++i)
        if (const auto *lSkin = static_cast<const KPqxSkin *>(lGeometry->GetDeformer(i, KPqxDeformer::eSkin)))
            lClusters += lSkin->GetClusterCount();
    return lClusters > 0;
}

} // namespace pqxsdk_2012_0
