// The COLLADA reader's node transforms: a stack of transform elements that fits the SDK node's
// pivot transform is mapped element by element, any other is multiplied into one matrix and
// split into translation, rotation and scaling. The animations of the elements are bound on
// the way.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeAttributes.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeParse.h"
#include "collada/DaePivotStack.h"
#include "collada/DaeTranslationCurves.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "scene/KPqxNode.h"

#include <cmath>
#include <numbers>

namespace pqxsdk_2012_0 {

namespace {

bool IsDaeSidOneOf(const KString &pSid, std::initializer_list<const char *> pSids)
{
    for (const char *lSid : pSids)
        if (pSid == lSid)
            return true;
    return false;
}

KPqxVector4 DaeVectorOf(const pqxDouble3 &pValue)
{
    return KPqxVector4(pValue[0], pValue[1], pValue[2]);
}

pqxDouble3 DaeDouble3Of(const KPqxVector4 &pValue)
{
    return pqxDouble3{{pValue[0], pValue[1], pValue[2]}};
}

// The rotation of the angle in degrees about the axis, which is normalised first; false for a
// zero (or not finite) axis.
bool DaeAxisAngleQuaternion(const double *pAxisAngle, KPqxQuaternion &outQuaternion)
{
    // Dividing the sine by the axis length normalises the axis in the same step. For axis (0, 0,
    // 2) and 90 degrees the length is 2 and the half angle 45 degrees, so z is 2 * 0.7071 / 2 =
    // 0.7071 and w is 0.7071.
    const double lLength =
        std::sqrt(pAxisAngle[0] * pAxisAngle[0] + pAxisAngle[1] * pAxisAngle[1] + pAxisAngle[2] * pAxisAngle[2]);
    // Written as a negated comparison so that a NaN length is refused along with zero; the second
    // test catches an infinite one.
    if (!(lLength > 0.0) || !std::isfinite(lLength))
        return false;
    const double lHalf = pAxisAngle[3] * (std::numbers::pi / 180.0) * 0.5;
    const double lSin = std::sin(lHalf) / lLength;
    outQuaternion = KPqxQuaternion(pAxisAngle[0] * lSin, pAxisAngle[1] * lSin, pAxisAngle[2] * lSin, std::cos(lHalf));
    return true;
}

// Indexed by the axis number that ReadRotateAxisAngle returns. The same letters serve as component
// suffixes in animation targets and as channel names on the properties.
const char *const cDaeChannels[3] = {"X", "Y", "Z"};

} // namespace

// Chooses one of two paths for the whole stack before the walk. A compatible stack is written
// straight to the node's pivots and local properties; otherwise the elements are multiplied into
// lAccumulated, which is split after the loop. False means a null argument or an unknown child
// element.
bool KPqxReaderCollada::ReadNodeTransform(xmlNode *pNode, KPqxNode *pSdkNode)
{
    if (!pNode || !pSdkNode)
        return false;
    pSdkNode->SetTransformationInheritType(1);
    const KString lId = DaeGetAttribute(pNode, "id");
    // Decided once from all the children, since mixing the two paths would leave part of the
    // transform in the pivots and part in the matrix.
    const bool lCompatible = DaeFitsPivotTransformStack(pNode);
    // Collects the axes of the plain rotations in walking order, last element first, for
    // SetRotationOrderFromAxes.
    std::vector<int> lAxes;
    KPqxAffineMatrix lAccumulated;
    // Walking backwards, each element applies after those that follow it, as COLLADA composes
    // them: the first element is the outermost.
    const auto lAccumulate = [&lAccumulated](const KPqxAffineMatrix &pElement) {
        // For the document order translate T, rotate R, scale S, the walk meets S first and builds
        // S, then R * S, then T * R * S.
        lAccumulated = pElement * lAccumulated;
    };

    for (xmlNode *lChild = pNode->last; lChild; lChild = lChild->prev) {
        if (lChild->type != XML_ELEMENT_NODE || !lChild->name)
            continue;
        const char *lName = reinterpret_cast<const char *>(lChild->name);
        const KString lSid = DaeGetAttribute(lChild, "sid");
        if (DaeIsElement(lChild, "perspective") || DaeIsElement(lChild, "skew")) {
            // The element is left out of the result after the warning, and the walk goes on with
            // the others.
            ReportWarning(KString("<") + lName + "> is not supported.");
        } else if (DaeIsElement(lChild, "matrix")) {
            KPqxMatrix lMatrix;
            DaeReadMatrix(lChild, lMatrix);
            KPqxAffineMatrix lElement;
            // DaeReadMatrix fills the general matrix type, so the values are assigned through a
            // reference to the affine matrix's base.
            static_cast<KPqxMatrix &>(lElement) = lMatrix;
            lAccumulate(lElement);
            // Both target names are fixed text after the node id and do not use the element's sid.
            ImportMatrixAnimation(pSdkNode, lId + "/matrix");
            ImportMatrixAnimation(pSdkNode, lId + "/transform");
        } else if (DaeIsElement(lChild, "rotate")) {
            if (lCompatible) {
                if (IsDaeSidOneOf(lSid, {"jointOrientX", "jointOrientY", "jointOrientZ"})) {
                    // Each of the three elements usually supplies one component, so the present
                    // rotation is read, changed and written back. A jointOrientY of "0 1 0 30"
                    // sets Y to 30 and keeps the X and Z set by its neighbours.
                    KPqxVector4 lRotation = pSdkNode->GetPreRotation(ePqxSourcePivot);
                    ReadRotateAxisAngle(lChild, lRotation);
                    pSdkNode->SetPreRotation(ePqxSourcePivot, lRotation);
                    pSdkNode->SetRotationActive(true);
                } else if (IsDaeSidOneOf(lSid, {"post-rotationX", "post-rotationY", "post-rotationZ"})) {
                    KPqxVector4 lRotation = pSdkNode->GetPostRotation(ePqxSourcePivot);
                    ReadRotateAxisAngle(lChild, lRotation);
                    pSdkNode->SetPostRotation(ePqxSourcePivot, lRotation);
                    pSdkNode->SetRotationActive(true);
                } else if (IsDaeSidOneOf(lSid, {"rotateAxisX", "rotateAxisY", "rotateAxisZ"})) {
                    KPqxVector4 lRotation = pSdkNode->GetPostRotation(ePqxSourcePivot);
                    const int lAxis = ReadRotateAxisAngle(lChild, lRotation);
                    // These share the post-rotation with the branch above but are stored with the
                    // opposite sign: a rotateAxisX of 30 degrees becomes -30 in X.
                    lRotation[lAxis] = -lRotation[lAxis];
                    pSdkNode->SetPostRotation(ePqxSourcePivot, lRotation);
                    pSdkNode->SetRotationActive(true);
                } else {
                    KPqxVector4 lRotation = DaeVectorOf(pSdkNode->LclRotation.Get());
                    const int lAxis = ReadRotateAxisAngle(lChild, lRotation);
                    // Only the plain rotations are recorded, because the orientation and
                    // post-rotation elements have no say in the node's rotation order.
                    lAxes.push_back(lAxis);
                    pSdkNode->LclRotation.Set(DaeDouble3Of(lRotation));
                    pSdkNode->SetRotationActive(true);
                    // An animated angle drives a single channel, the one of the axis just read;
                    // with sid "rotateY" the target is the node id followed by "/rotateY.ANGLE",
                    // bound to "Y".
                    ImportPropertyAnimation(pSdkNode->LclRotation, lId + "/" + lSid + ".ANGLE", cDaeChannels[lAxis]);
                }
            } else {
                double lAxisAngle[4] = {};
                DaeReadDouble4(lChild, lAxisAngle);
                // A zero angle changes nothing about any axis, so it is skipped before the axis is
                // checked and gives no warning even if the axis is zero.
                if (lAxisAngle[3] == 0.0)
                    continue;
                KPqxQuaternion lQuaternion;
                if (!DaeAxisAngleQuaternion(lAxisAngle, lQuaternion)) {
                    ReportWarning("<rotate> with a zero axis is skipped.");
                    continue;
                }
                KPqxAffineMatrix lElement;
                lElement.SetQ(lQuaternion);
                lAccumulate(lElement);
            }
        } else if (DaeIsElement(lChild, "scale")) {
            double lScale[3] = {};
            DaeReadDouble3(lChild, lScale);
            if (lCompatible) {
                // The node has one scaling slot, so only an element without a sid or with the sid
                // "scale" may fill it.
                if (!lSid.IsEmpty() && lSid != "scale") {
                    ReportWarning(KString("Unknown <scale> element with SID \"") + lSid + "\"");
                    continue;
                }
                pSdkNode->LclScaling.Set(pqxDouble3{{lScale[0], lScale[1], lScale[2]}});
                // An animation may target the whole vector or a single component such as
                // "scale.X", so the bare sid and the three suffixed forms are all tried.
                ImportPropertyAnimation(pSdkNode->LclScaling, lId + "/" + lSid, nullptr);
                for (int c = 0; c < 3; ++c)
                    ImportPropertyAnimation(pSdkNode->LclScaling, lId + "/" + lSid + "." + cDaeChannels[c],
                                            cDaeChannels[c]);
            } else if (lScale[0] != 1.0 || lScale[1] != 1.0 || lScale[2] != 1.0) {
                // Reached only if some factor differs from 1, as multiplying by a unit scale would
                // leave the matrix as it is.
                KPqxAffineMatrix lElement;
                lElement.SetS(KPqxVector4(lScale[0], lScale[1], lScale[2]));
                lAccumulate(lElement);
            }
        } else if (DaeIsElement(lChild, "translate")) {
            double lValues[3] = {};
            DaeReadDouble3(lChild, lValues);
            const KPqxVector4 lTranslation(lValues[0], lValues[1], lValues[2]);
            if (!lCompatible) {
                if (lValues[0] != 0.0 || lValues[1] != 0.0 || lValues[2] != 0.0) {
                    KPqxAffineMatrix lElement;
                    lElement.SetT(lTranslation);
                    lAccumulate(lElement);
                }
            } else if (lSid == "rotatePivot") {
                // Four sids name pivots and offsets, which have their own slots on the node and so
                // must not be added to the local translation.
                pSdkNode->SetRotationPivot(ePqxSourcePivot, lTranslation);
            } else if (lSid == "scalePivot") {
                pSdkNode->SetScalingPivot(ePqxSourcePivot, lTranslation);
            } else if (lSid == "rotatePivotTranslation") {
                pSdkNode->SetRotationOffset(ePqxSourcePivot, lTranslation);
            } else if (lSid == "scalePivotTranslation") {
                pSdkNode->SetScalingOffset(ePqxSourcePivot, lTranslation);
            } else if (lSid == "rotatePivotInverse" || lSid == "scalePivotInverse") {
                // The inverse pivots follow from the pivots.
            } else {
                // Adds to the present value, unlike scaling, because several plain translations
                // can share this one slot: (1, 0, 0) and then (0, 2, 0) give (1, 2, 0).
                pSdkNode->LclTranslation.Set(DaeDouble3Of(DaeVectorOf(pSdkNode->LclTranslation.Get()) + lTranslation));
                if (lSid == "origin") {
                    // No animation is looked up for "origin"; its constant is passed on for the
                    // translation curves instead. As the walk runs backwards, translations that
                    // follow it in the document have already had their curves imported.
                    DaeOffsetTranslationCurves(pSdkNode, lTranslation);
                } else {
                    ImportPropertyAnimation(pSdkNode->LclTranslation, lId + "/" + lSid, nullptr);
                    for (int c = 0; c < 3; ++c)
                        ImportPropertyAnimation(pSdkNode->LclTranslation, lId + "/" + lSid + "." + cDaeChannels[c],
                                                cDaeChannels[c]);
                }
            }
        } else if (DaeIsElement(lChild, "instance_geometry") || DaeIsElement(lChild, "extra") ||
                   DaeIsElement(lChild, "instance_camera") || DaeIsElement(lChild, "instance_light") ||
                   DaeIsElement(lChild, "instance_controller") ||
                   DaeIsElement(lChild, "boundingbox") || DaeIsElement(lChild, "node") ||
                   DaeIsElement(lChild, "lookat") || DaeIsElement(lChild, "instance_node")) {
            // Known children of a node that play no part in its transform; listing them keeps them
            // from being reported as unknown below.
            continue;
        } else {
            // Leaves in the middle of the walk: what was already set on the node stays, while the
            // split of the matrix, the visibility animation and the rotation order are not
            // reached.
            ReportError(KString("Structure ") + lName + " unknown\n");
            return false;
        }
    }

    if (!lCompatible) {
        // The product of all elements becomes plain translation, rotation and scaling, so the
        // separate elements can no longer be told apart on the node.
        pSdkNode->LclTranslation.Set(DaeDouble3Of(lAccumulated.GetT()));
        pSdkNode->LclRotation.Set(DaeDouble3Of(lAccumulated.GetR()));
        pSdkNode->SetRotationActive(true);
        pSdkNode->LclScaling.Set(DaeDouble3Of(lAccumulated.GetS()));
        ReportWarning(KString("The transform of node \"") + lId + "\" is not compatible with PQX, so it is baked into TRS.");
    }
    ImportPropertyAnimation(pSdkNode->Visibility, lId + "/visibility", nullptr);
    // On the baked path no axes were collected, so this sets the XYZ order.
    SetRotationOrderFromAxes(pSdkNode, lAxes);
    // Comes last, once the pivots, the local values and the rotation order have been set.
    pSdkNode->UpdatePropertiesFromPivotsAndLimits();
    return true;
}

// Merges one axis and angle into a rotation in degrees and returns the index of the axis. A
// principal axis changes only its own component: "0 1 0 45" sets Y to 45, keeps X and Z, and
// returns 1. Any other axis goes through a quaternion and replaces all three angles.
int KPqxReaderCollada::ReadRotateAxisAngle(xmlNode *pRotate, KPqxVector4 &ioRotation)
{
    double lAxisAngle[4] = {};
    DaeReadDouble4(pRotate, lAxisAngle);
    for (int a = 0; a < 3; ++a) {
        // The comparison is exact and accepts only the positive unit axis, so "0 -1 0" and "0 2 0"
        // take the quaternion path.
        const bool lPrincipal = lAxisAngle[a] == 1.0 && lAxisAngle[(a + 1) % 3] == 0.0 && lAxisAngle[(a + 2) % 3] == 0.0;
        if (lPrincipal) {
            ioRotation[a] = lAxisAngle[3];
            return a;
        }
    }
    KPqxQuaternion lQuaternion;
    if (!DaeAxisAngleQuaternion(lAxisAngle, lQuaternion)) {
        ReportWarning("<rotate> with a zero axis is skipped.");
        // The rotation is left as it came in, and 0 is still a valid index for callers that use
        // the result on arrays.
        return 0;
    }
    const KPqxVector4 lAngles = lQuaternion.GetEulerXYZ();
    // The fourth component is carried over from the incoming rotation, as only the three angles
    // are computed here.
    ioRotation = KPqxVector4(lAngles[0], lAngles[1], lAngles[2], ioRotation[3]);
    return 0;
}

// Expects the axes in the order ReadNodeTransform met them, which is the reverse of the document.
// Rotations written as Z, Y, X arrive as 0, 1, 2 and give XYZ.
void KPqxReaderCollada::SetRotationOrderFromAxes(KPqxNode *pNode, const std::vector<int> &pAxes)
{
    struct AxisOrder
    {
        int mAxes[3];
        EPqxRotationOrder mOrder;
    };
    // Holds all six orders of three different axes, so an unmatched triple must repeat an axis.
    static const AxisOrder cOrders[] = {
        {{0, 1, 2}, ePqxEulerXYZ}, {{0, 2, 1}, ePqxEulerXZY}, {{1, 2, 0}, ePqxEulerYZX},
        {{1, 0, 2}, ePqxEulerYXZ}, {{2, 0, 1}, ePqxEulerZXY}, {{2, 1, 0}, ePqxEulerZYX},
    };
    // XYZ stands whenever there are not exactly three rotations or an axis is repeated, as in 0,
    // 1, 0. The size test also protects the indexing of pAxes.
    EPqxRotationOrder lOrder = ePqxEulerXYZ;
    if (pAxes.size() == 3)
        for (const AxisOrder &lEntry : cOrders)
            if (pAxes[0] == lEntry.mAxes[0] && pAxes[1] == lEntry.mAxes[1] && pAxes[2] == lEntry.mAxes[2])
                lOrder = lEntry.mOrder;
    pNode->SetRotationOrder(ePqxSourcePivot, lOrder);
}

} // namespace pqxsdk_2012_0
