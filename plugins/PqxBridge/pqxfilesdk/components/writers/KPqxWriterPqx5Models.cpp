// The version-5 writer's model section: one flat "Model" block per node below the root, in
// depth-first pre-order, with the node's flags, limits, look-at targets, the names of its
// animated and user properties, the default values of its channels and its children's names;
// and the camera switcher section, which carries the same model body.
#include "writers/KPqxWriterPqx5.h"

#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "core/values/KPqxDataType.h"
#include "core/values/KPqxDistance.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxSceneCameras.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxLimitsHelper.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "writers/KPqxModelShadingFields.h"
#include "writers/KPqxNodeWalk.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// A component differs from the default when it is not equal to it; a NaN always differs.
bool KPqxDiffers(double pValue, double pDefault)
{
    // Negating the equality, rather than writing !=, makes no difference to the result for
    // ordinary numbers or for NaN. The comparison is exact, without a tolerance: a scaling limit
    // of 1.0000001 against the default 1.0 counts as different and gets written.
    return !(pValue == pDefault);
}

// Looks at the first three components only, so a fourth component of 1 does not count. Each is
// held against 1e-6 by magnitude: (0, 0, 1e-7) is zero here, (0, -0.5, 0) is not. A NaN fails
// every comparison and so counts as zero, the opposite of KPqxDiffers.
bool KPqxIsNonZero(const KPqxVector4 &pVector)
{
    return std::fabs(pVector[0]) > 1e-6 || std::fabs(pVector[1]) > 1e-6 || std::fabs(pVector[2]) > 1e-6;
}

// Three doubles are read from the start of the vector's buffer, so the fourth component never
// reaches the file.
void KPqxWriteVectorField(KPqxFile &pFile, const char *pName, const KPqxVector4 &pVector)
{
    pFile.FieldWriteDoublesField(pName, pVector.Buffer(), 3);
}

/// The components of the vector that differ from the default, as "<kind>X<suffix>" ...
void KPqxWriteLimitComponents(KPqxFile &pFile, char pKind, const char *pSuffix, const KPqxVector4 &pVector,
                              double pDefault)
{
    const char cAxes[3] = {'X', 'Y', 'Z'};
    for (int i = 0; i < 3; ++i)
        if (KPqxDiffers(pVector[i], pDefault)) {
            // The name is put together per axis: kind 'S', axis 1 and suffix "Min" give "SYMin".
            // With the vector (1, 0.5, 1) and the default 1, that is the one field written.
            const std::string lName = std::string(1, pKind) + cAxes[i] + pSuffix;
            pFile.FieldWriteDoubleField(lName.c_str(), pVector[i]);
        }
}

/// The curve node connected to the property first, or null.
KPqxAnimCurveNode *KPqxFirstCurveNode(const KPqxProperty &pProperty)
{
    return pProperty.IsValid() ? pProperty.GetSrcObject<KPqxAnimCurveNode>() : nullptr;
}

/// Whether the property's channel of the name (its one channel for a single value, null name)
/// has a curve with a key.
bool KPqxIsChannelAnimated(const KPqxProperty &pProperty, const char *pChannel)
{
    // A property without the animatable flag is turned down before its curve node is looked up, so
    // a curve connected to it would not count.
    if (!pProperty.IsValid() || !pProperty.GetFlag(KPqxProperty::eAnimatable))
        return false;
    KPqxAnimCurveNode *lCurveNode = KPqxFirstCurveNode(pProperty);
    if (!lCurveNode || lCurveNode->GetChannelsCount() == 0)
        return false;
    // A null name picks channel 0. A name the curve node does not have gives a negative index,
    // which is answered as not animated instead of being passed on to GetCurve.
    const int lChannel = pChannel ? lCurveNode->GetChannelIndex(pChannel) : 0;
    if (lChannel < 0)
        return false;
    const KPqxAnimCurve *lCurve = lCurveNode->GetCurve(lChannel);
    // A curve without keys does not count as animation here, unlike in HasAnimatedPropertyOfType,
    // where the presence of a curve is enough.
    return lCurve && lCurve->GetKeyCount() > 0;
}

// Tests the first channel only, which suits single values such as "Fog" or "Roll". A color with
// keys on its second channel alone would be missed, so colors go through KPqxIsColorAnimated.
bool KPqxIsAnimated(const KPqxObject &pObject, const char *pProperty)
{
    return KPqxIsChannelAnimated(pObject.FindProperty(pProperty), nullptr);
}

bool KPqxIsColorAnimated(const KPqxObject &pObject, const char *pProperty)
{
    // The three color components sit in channels named "X", "Y" and "Z"; keys on one of them are
    // enough to make the whole color animated.
    const KPqxProperty lProperty = pObject.FindProperty(pProperty);
    return KPqxIsChannelAnimated(lProperty, "X") || KPqxIsChannelAnimated(lProperty, "Y") ||
           KPqxIsChannelAnimated(lProperty, "Z");
}

/// The value of the property as the "Properties" block stores it.
void KPqxWritePropertyValue(KPqxFile &pFile, const KPqxProperty &pProperty)
{
    const EPqxType lType = pProperty.GetPropertyDataType().GetType();
    // Writes only the value; the caller has already begun the field and ends it afterwards. Each
    // case reads the property as the type it holds, so the case label and the type passed to Get
    // must stay the same.
    switch (lType) {
    case ePqxBool:
        pFile.FieldWriteBool(pProperty.Get<bool>(ePqxBool));
        break;
    case ePqxInt:
        pFile.FieldWriteInt(pProperty.Get<int>(ePqxInt));
        break;
    case ePqxEnum:
        pFile.FieldWriteInt(pProperty.Get<int>(ePqxEnum));
        break;
    case ePqxFloat:
        pFile.FieldWriteFloat(pProperty.Get<float>(ePqxFloat));
        break;
    case ePqxDouble:
        pFile.FieldWriteDouble(pProperty.Get<double>(ePqxDouble));
        break;
    case ePqxDouble3:
    case ePqxDouble4:
    case ePqxDouble44: {
        // The buffer is sized for the largest case, the 4 x 4 matrix with 16 values, and zeroed
        // first. The type then decides how many go out: 3, 4 or 16.
        double lValues[16] = {};
        pProperty.Get(lValues, lType);
        pFile.FieldWriteDoubles(lValues, lType == ePqxDouble3 ? 3 : lType == ePqxDouble4 ? 4 : 16);
        break;
    }
    case ePqxString:
        pFile.FieldWriteString(pProperty.Get<KString>(ePqxString));
        break;
    case ePqxTime:
        pFile.FieldWriteTime(pProperty.Get<KTime>(ePqxTime));
        break;
    // A distance takes two values in the field, the number and then its unit name, so the number
    // is not left without its scale.
    case ePqxDistance: {
        const KPqxDistance lDistance = pProperty.Get<KPqxDistance>(ePqxDistance);
        pFile.FieldWriteFloat(lDistance.GetValue());
        pFile.FieldWriteString(lDistance.GetUnitName());
        break;
    }
    // A type not listed above adds no value. The caller still closes the field, which then holds
    // the property's name alone.
    default:
        break;
    }
}

/// Every property of the object whose animatable flag is clear, as one field each.
void KPqxWriteStaticProperties(KPqxFile &pFile, const KPqxObject &pObject)
{
    for (KPqxProperty lProperty = pObject.GetFirstProperty(); lProperty.IsValid();
         lProperty = pObject.GetNextProperty(lProperty)) {
        if (lProperty.GetFlag(KPqxProperty::eAnimatable))
            continue;
        const KString lName = lProperty.GetName();
        // The name goes out in full here, with a suffix such as " (Number)" if it has one.
        // StripTypeSuffix is applied only in the user property blocks and the animated lists.
        pFile.FieldWriteBegin(lName.BufferConst());
        KPqxWritePropertyValue(pFile, lProperty);
        pFile.FieldWriteEnd();
    }
}

} // namespace

bool KPqxWriterPqx5::IsPropertyAnimated(const KPqxObject &pObject, const char *pProperty)
{
    return KPqxIsAnimated(pObject, pProperty);
}

bool KPqxWriterPqx5::IsColorPropertyAnimated(const KPqxObject &pObject, const char *pProperty)
{
    return KPqxIsColorAnimated(pObject, pProperty);
}

// Takes one type suffix off the end: "Speed (Number)" gives "Speed", and "A (Bool) (Number)" gives
// "A (Bool)", because the method returns at the first match. A name that is nothing but a suffix
// becomes empty, and one without a listed suffix comes back unchanged.
KString KPqxWriterPqx5::StripTypeSuffix(const KString &pName)
{
    for (const char *lSuffix : {" (Bool)", " (Number)", " (Color)", " (Integer)", " (Vector)"}) {
        const KString lEnd(lSuffix);
        // The length is compared first so that Right and Left are never asked for more characters
        // than the name has.
        if (pName.GetLen() >= lEnd.GetLen() && pName.Right(lEnd.GetLen()) == lEnd)
            return pName.Left(pName.GetLen() - lEnd.GetLen());
    }
    return pName;
}

// Searches by data type instead of property name, and compares the types by their names. One curve
// on one channel of one matching property is enough; neither keys nor the animatable flag are
// looked at.
bool KPqxWriterPqx5::HasAnimatedPropertyOfType(const KPqxNode &pNode, const KPqxDataType &pDataType)
{
    const KString lTypeName = pDataType.GetName();
    for (KPqxProperty lProperty = pNode.GetFirstProperty(); lProperty.IsValid();
         lProperty = pNode.GetNextProperty(lProperty)) {
        if (lProperty.GetPropertyDataType().GetName() != lTypeName)
            continue;
        KPqxAnimCurveNode *lCurveNode = KPqxFirstCurveNode(lProperty);
        // The null check sits in the loop condition, so a matching property without a curve node
        // is passed over and the search goes on with the next property.
        for (int i = 0; lCurveNode && i < lCurveNode->GetChannelsCount(); ++i)
            if (lCurveNode->GetCurve(i))
                return true;
    }
    return false;
}

// The root gets no block of its own, and a scene without a root writes nothing. Because the blocks
// are flat, the hierarchy is carried by the "Children" names each block lists.
void KPqxWriterPqx5::WriteModels(KPqxScene &pScene)
{
    KPqxNode *lRoot = pScene.GetRootNode();
    if (!lRoot)
        return;
    for (KPqxNode *lNode : KPqxNodesParentsFirst(lRoot))
        if (lNode != lRoot)
            WriteModelBlock(*lNode);
}

void KPqxWriterPqx5::WriteModelBlock(KPqxNode &pNode)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Model");
    // The prefixed name is the key that ties the blocks together: the "Children" lists, the
    // look-at fields and the camera switcher's list refer to a node by this same string, so they
    // must all take it from GetNameWithPrefix.
    lFile.FieldWriteString(pNode.GetNameWithPrefix());
    lFile.FieldWriteBlockBegin();
    WriteModelBody(pNode);
    WriteDefaultChannels(pNode);
    // A leaf gets no "Children" field at all, not an empty one. The names follow the order of the
    // node's children.
    if (pNode.GetChildCount() > 0) {
        lFile.FieldWriteBegin("Children");
        for (int i = 0; i < pNode.GetChildCount(); ++i)
            lFile.FieldWriteString(pNode.GetChild(i)->GetNameWithPrefix());
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

// Writes fields into a block the caller has already opened and will close, which lets model
// blocks, the switcher and the viewer cameras share it. With pViewerCamera set, the hidden and
// shading fields are forced in the output without changing the node.
void KPqxWriterPqx5::WriteModelBody(KPqxNode &pNode, bool pViewerCamera)
{
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteIntField("Version", 194);
    lFile.FieldWriteBoolField("MultiLayer", pNode.GetMultiLayer());
    lFile.FieldWriteIntField("MultiTake", pNode.GetMultiTake());
    // Only a visibility of exactly 0 hides the node; 0.01 still counts as visible. The field is
    // left out for visible nodes.
    if (pViewerCamera || pNode.Visibility.Get() == 0.0)
        lFile.FieldWriteStringField("Hidden", "True");
    // A shading code of 0 is false in this condition, so the field is then left out.
    if (const char lShading = KPqxShadingCode(pViewerCamera ? 1 : pNode.GetShadingMode()))
        lFile.FieldWriteCharacterField("Shading", lShading);
    lFile.FieldWriteStringField("Culling", KPqxCullingName(pNode.GetCullingMode()));
    WriteLimits(pNode);
    WriteLookAt(pNode);
    WriteAnimatedPropertyLists(pNode);
    WriteUserProperties(pNode);
    // The viewer path needs both the flag and a camera on the node. If either is missing, control
    // falls to WriteNodeAttribute.
    if (KPqxCamera *lCamera = pViewerCamera ? pNode.GetCamera() : nullptr)
        WriteCameraFields(*lCamera, pNode.GetNameWithPrefix(), false);
    else
        WriteNodeAttribute(pNode);
    // The "Properties" block exists only in files of version 6 and up; for earlier ones the body
    // ends here.
    if (lFile.IsBeforeVersion6())
        return;
    // This has to come before the properties are listed: pivots and limits are held apart from the
    // properties that mirror them, and the block would otherwise store the older values.
    pNode.UpdatePropertiesFromPivotsAndLimits();
    lFile.FieldWriteBegin("Properties");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteIntField("Version", 100);
    // The node's static properties and those of its attribute go into the same block, the node's
    // first, with nothing written between them to mark where one set ends.
    KPqxWriteStaticProperties(lFile, pNode);
    if (const KPqxNodeAttribute *lAttribute = pNode.GetNodeAttribute())
        KPqxWriteStaticProperties(lFile, *lAttribute);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

void KPqxWriterPqx5::WriteLimits(KPqxNode &pNode)
{
    // The layout's limit record, read from what the node holds: the automatic flag is the
    // limit switched off; the defaults are the translation and scaling minima, the rotation's
    // pre-rotation; the rotation axis is the post-rotation and its type the rotation order
    // (0 spheric, 1 Euler), as the version-5 reader reads them back; the axis length is the
    // limits' bone length.
    const KPqxNodeLimits &lLimits = pNode.GetLimits();
    // The arrays below share one index: 0 is translation, 1 rotation, 2 scaling. Their order must
    // stay in step, since the loops pick the limits, the letter and the default with the same k.
    const KPqxLimits *const lKinds[3] = {&lLimits.GetTranslationLimits(), &lLimits.GetRotationLimits(),
                                         &lLimits.GetScalingLimits()};
    const bool lAuto[3] = {!lLimits.GetTranslationLimitActive(), !lLimits.GetRotationLimitActive(),
                           !lLimits.GetScalingLimitActive()};
    const char cKinds[3] = {'T', 'R', 'S'};
    const double cDefaults[3] = {0.0, 0.0, 1.0};
    const KPqxVector4 lDefaultValues[3] = {lKinds[0]->GetMin(), pNode.GetPreRotation(ePqxSourcePivot),
                                           lKinds[2]->GetMin()};
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Limits");
    lFile.FieldWriteBlockBegin();
    // The three "Auto" flags are written for every node; all later fields of a kind appear only
    // when its limit is active. An active translation limit with the minimum (0, -5, 0) gives
    // "TAuto" 0, then "TEnable", "TYDefault" -5 and "TYMin" -5.
    for (int k = 0; k < 3; ++k)
        lFile.FieldWriteIntField((std::string(1, cKinds[k]) + "Auto").c_str(), lAuto[k] ? 1 : 0);
    for (int k = 0; k < 3; ++k)
        if (!lAuto[k])
            lFile.FieldWriteIntField((std::string(1, cKinds[k]) + "Enable").c_str(),
                                     lKinds[k]->GetAnyMinMaxActive() ? 1 : 0);
    for (int k = 0; k < 3; ++k)
        if (!lAuto[k])
            KPqxWriteLimitComponents(lFile, cKinds[k], "Default", lDefaultValues[k], cDefaults[k]);
    for (int k = 0; k < 3; ++k)
        if (!lAuto[k])
            KPqxWriteLimitComponents(lFile, cKinds[k], "Min", lKinds[k]->GetMin(), cDefaults[k]);
    for (int k = 0; k < 3; ++k)
        if (!lAuto[k])
            KPqxWriteLimitComponents(lFile, cKinds[k], "Max", lKinds[k]->GetMax(), cDefaults[k]);
    // Order type, axis and axis length exist for rotation alone and follow its active flag, like
    // the fields above.
    if (!lAuto[1]) {
        EPqxRotationOrder lOrder = ePqxEulerXYZ;
        pNode.GetRotationOrder(ePqxSourcePivot, lOrder);
        const int lType = lOrder == ePqxSphericXYZ ? 0 : 1;
        // Euler, type 1, is left implicit, so "RType" appears only with the value 0 for the
        // spheric order. The axis length works the same way: a length of exactly 1 is not written.
        if (lType != 1)
            lFile.FieldWriteIntField("RType", lType);
        KPqxWriteLimitComponents(lFile, 'R', "Axis", pNode.GetPostRotation(ePqxSourcePivot), 0.0);
        const double lAxisLength = KPqxLimitsHelper(pNode.GetLimits()).GetLength();
        if (KPqxDiffers(lAxisLength, 1.0))
            lFile.FieldWriteDoubleField("AxisLen", lAxisLength);
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

void KPqxWriterPqx5::WriteLookAt(KPqxNode &pNode)
{
    KPqxFile &lFile = *mFile;
    // The two rotation offsets belong to the target: without one they are not written, even when
    // they are set. With one, each is still left out when it is zero within the tolerance of
    // KPqxIsNonZero.
    if (const KPqxNode *lTarget = pNode.GetTarget()) {
        lFile.FieldWriteStringField("LookAtModel", lTarget->GetNameWithPrefix());
        if (KPqxIsNonZero(pNode.GetPostTargetRotation()))
            KPqxWriteVectorField(lFile, "PostTargetRotation", pNode.GetPostTargetRotation());
        if (KPqxIsNonZero(pNode.GetUpTargetRotation()))
            KPqxWriteVectorField(lFile, "UpTargetRotation", pNode.GetUpTargetRotation());
    }
    // The up node is independent of the target and is written even when the node looks at nothing.
    if (const KPqxNode *lUp = pNode.GetTargetUp())
        lFile.FieldWriteStringField("UpVectorModel", lUp->GetNameWithPrefix());
}

// Builds pairs of a member name and a property name, then writes them as two parallel fields, so
// the entry at a position in "AnimatedProperty" belongs to the entry at that position in
// "Animated". Adding pairs to the one list keeps the fields equally long.
void KPqxWriterPqx5::WriteAnimatedPropertyLists(KPqxNode &pNode)
{
    // The three transform entries are there for every node, whether or not it has curves; the
    // entries after them, user properties apart, depend on a test for animation.
    std::vector<std::pair<KString, KString>> lList = {{"mTranslationProperty", "Lcl Translation"},
                                                      {"mRotationProperty", "Lcl Rotation"},
                                                      {"mScalingProperty", "Lcl Scaling"}};
    const auto lAdd = [&lList](const char *pMember, const char *pProperty) { lList.emplace_back(pMember, pProperty); };
    if (HasAnimatedPropertyOfType(pNode, DTVisibility))
        lAdd("mVisibilityProperty", "Visibility");
    // The branches exclude each other, so a node contributes the entries of one kind of attribute
    // at most. The named properties are looked up on the attribute, while the tests by data type
    // search the node itself.
    if (const KPqxLight *lLight = pNode.GetLight()) {
        if (KPqxIsColorAnimated(*lLight, "Color"))
            lAdd("mLightColor", "Color");
        const std::pair<const char *, const char *> cLight[] = {
            {"mIntensity", "Intensity"}, {"mConeAngle", "Cone angle"}, {"mFog", "Fog"}};
        for (const auto &[lMember, lProperty] : cLight)
            if (KPqxIsAnimated(*lLight, lProperty))
                lAdd(lMember, lProperty);
    } else if (const KPqxCameraSwitcher *lSwitcher = pNode.GetCameraSwitcher()) {
        if (KPqxIsAnimated(*lSwitcher, "Camera Index"))
            lAdd("mCameraIndexProperty", "Camera Index");
    } else if (const KPqxCamera *lCamera = pNode.GetCamera()) {
        const std::pair<const char *, const char *> cCamera[] = {
            {"mRollProperty", "Roll"},
            {"mApertureProperty", "FieldOfView"},
            {"mFieldOfViewXProperty", "FieldOfViewX"},
            {"mFieldOfViewYProperty", "FieldOfViewY"},
            {"mOpticalCenterXProperty", "OpticalCenterX"},
            {"mOpticalCenterYProperty", "OpticalCenterY"},
            {"mTurnTableProperty", "TurnTable"}};
        for (const auto &[lMember, lProperty] : cCamera)
            if (KPqxIsAnimated(*lCamera, lProperty))
                lAdd(lMember, lProperty);
        if (KPqxIsColorAnimated(*lCamera, "BackgroundColor"))
            lAdd("mBackColorProperty", "BackgroundColor");
    } else if (const KPqxMarker *lMarker = pNode.GetMarker()) {
        if (lMarker->GetType() == KPqxMarker::OpticalMarker && HasAnimatedPropertyOfType(pNode, DTOcclusion))
            lAdd("Occlusion", "Occlusion");
        if (lMarker->GetType() == KPqxMarker::IKEffector) {
            if (HasAnimatedPropertyOfType(pNode, DTIKReachTranslation))
                lAdd("IK Reach Translation", "IK Reach Translation");
            if (HasAnimatedPropertyOfType(pNode, DTIKReachRotation))
                lAdd("IK Reach Rotation", "IK Reach Rotation");
        }
    }
    for (KPqxProperty lProperty = pNode.GetFirstProperty(); lProperty.IsValid();
         lProperty = pNode.GetNextProperty(lProperty))
        if (lProperty.GetFlag(KPqxProperty::eUser)) {
            const KString lName = StripTypeSuffix(lProperty.GetName());
            lList.emplace_back(lName, lName);
        }
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("AnimatedProperty");
    for (const auto &lEntry : lList)
        lFile.FieldWriteString(lEntry.first);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBegin("Animated");
    for (const auto &lEntry : lList)
        lFile.FieldWriteString(lEntry.second);
    lFile.FieldWriteEnd();
}

void KPqxWriterPqx5::WriteUserProperties(KPqxNode &pNode)
{
    KPqxFile &lFile = *mFile;
    for (KPqxProperty lProperty = pNode.GetFirstProperty(); lProperty.IsValid();
         lProperty = pNode.GetNextProperty(lProperty)) {
        if (!lProperty.GetFlag(KPqxProperty::eUser))
            continue;
        lFile.FieldWriteBegin("UserProperty");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("Name", StripTypeSuffix(lProperty.GetName()));
        lFile.FieldWriteStringField("Type", lProperty.GetPropertyDataType().GetName());
        lFile.FieldWriteStringField("Label", lProperty.GetLabel(false));
        // A limit that is set but infinite or NaN is treated like no limit, so neither "Min" nor
        // "Max" ever holds a value that is not finite.
        if (lProperty.HasMinLimit() && std::isfinite(lProperty.GetMinLimit()))
            lFile.FieldWriteDoubleField("Min", lProperty.GetMinLimit());
        if (lProperty.HasMaxLimit() && std::isfinite(lProperty.GetMaxLimit()))
            lFile.FieldWriteDoubleField("Max", lProperty.GetMaxLimit());
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

// Builds a temporary tree of curve nodes from the current property values, writes it, and takes it
// apart again. The order of the teardown matters, because the tree only borrows the nodes linked
// into it.
void KPqxWriterPqx5::WriteDefaultChannels(KPqxNode &pNode)
{
    KPqxScene *lScene = pNode.GetScene();
    if (!lScene)
        return;
    KFCurveNode *lTemp = KFCurveNodeCreate("temp", static_cast<KFCurveNodeType *>(nullptr));
    KFCurveNode *lTransform = KFCurveNodeCreate("Transform", static_cast<KFCurveNodeType *>(nullptr));
    if (!lTemp || !lTransform) {
        KFCurveNodeDestroy(lTemp);
        KFCurveNodeDestroy(lTransform);
        return;
    }
    // "Transform" must be the first child: the teardown below relies on finding it at index 0.
    lTemp->AddChild(lTransform);
    std::vector<KPqxAnimCurveNode *> lMade;
    const auto lAdd = [&](KFCurveNode &pParent, const KPqxProperty &pProperty) {
        KPqxAnimCurveNode *lCurveNode =
            pProperty.IsValid() ? KPqxAnimCurveNode::CreateTypedCurveNode(pProperty, lScene) : nullptr;
        if (!lCurveNode)
            return;
        // Recorded before the mirror is asked for, so a curve node that has no mirror is still
        // destroyed at the end.
        lMade.push_back(lCurveNode);
        if (KFCurveNode *lMirror = lCurveNode->GetKFCurveNode())
            pParent.AddChild(lMirror);
    };
    // The transform channels go one level down, under "Transform"; visibility and the attribute's
    // properties become its siblings. A property that yields no curve node is skipped.
    lAdd(*lTransform, pNode.LclTranslation);
    lAdd(*lTransform, pNode.LclRotation);
    lAdd(*lTransform, pNode.LclScaling);
    lAdd(*lTemp, pNode.Visibility);
    if (const KPqxNodeAttribute *lAttribute = pNode.GetNodeAttribute())
        for (KPqxProperty lProperty = lAttribute->GetFirstProperty(); lProperty.IsValid();
             lProperty = lAttribute->GetNextProperty(lProperty))
            lAdd(*lTemp, lProperty);
    KPqxFile &lFile = *mFile;
    const int lKeyVersion = lFile.IsBeforeVersion6() ? 4004 : 4005;
    // The loop starts at the children, so the holder named "temp" never appears in the file.
    // "Transform" comes out first, then the other channels in the order they were added.
    for (int i = 0; i < lTemp->GetChildCount(); ++i)
        lTemp->GetChild(i)->WriteToFile(&lFile, true, true, true, "Channel", false, lKeyVersion);
    // The mirrors belong to their curve nodes: they leave the tree before it goes.
    for (int i = lTransform->GetChildCount() - 1; i >= 0; --i)
        lTransform->RemoveChild(i);
    // Stops at 1 so that "Transform", which this method made itself, stays in the tree and goes
    // with it. Counting down keeps the remaining indices valid while children are removed.
    for (int i = lTemp->GetChildCount() - 1; i >= 1; --i)
        lTemp->RemoveChild(i);
    KFCurveNodeDestroy(lTemp);
    // The curve nodes were made only for this write. They go last, once no tree refers to their
    // mirrors, and each releases its mirror before it is destroyed.
    for (KPqxAnimCurveNode *lCurveNode : lMade) {
        lCurveNode->ReleaseKFCurveNode();
        lCurveNode->Destroy();
    }
}

void KPqxWriterPqx5::WriteCameraSwitcher(KPqxScene &pScene)
{
    std::vector<const KPqxCamera *> lCameras;
    // Cameras are collected from the scene's members, not by walking the node tree, so a camera
    // without a node is found as well.
    for (int i = 0; i < pScene.GetMemberCount(); ++i)
        if (const auto *lCamera = KPqxCast<KPqxCamera>(pScene.GetMember(i)))
            lCameras.push_back(lCamera);
    // Leaving before the section is begun means that a scene without cameras gets no "Switcher"
    // section, not an empty one.
    if (lCameras.empty())
        return;
    KPqxFile &lFile = *mFile;
    lFile.FieldWriteBegin("Switcher");
    lFile.FieldWriteBlockBegin();
    const KPqxGlobalCameraSettings *lSettings = pScene.GetGlobalCameraSettings();
    const KPqxCameraSwitcher *lSwitcher = lSettings ? lSettings->GetCameraSwitcher() : nullptr;
    // Settings, switcher and node may each be missing. The model body is then left out, but the
    // list of camera names is still written.
    if (KPqxNode *lNode = lSwitcher ? lSwitcher->GetNode() : nullptr)
        WriteModelBody(*lNode);
    lFile.FieldWriteBegin("CameraIndexName");
    for (const KPqxCamera *lCamera : lCameras) {
        // A camera is named by its node, as the model blocks name it.
        const KPqxNode *lNode = lCamera->GetNode();
        lFile.FieldWriteString(lNode ? lNode->GetNameWithPrefix() : lCamera->GetNameWithPrefix());
    }
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
