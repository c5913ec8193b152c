// The class registry after the built-in registration: every class as the table gives it, name
// order, look-ups by name and by file type, a second manager, the teardown, and registering,
// overriding and unregistering classes.
#include "core/manager/KPqxSdkManager.h"

#include "animation/KPqxAnimCurves.h"
#include "core/objects/KPqxCurveKeyObject.h"
#include "core/objects/KPqxObject.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxOperatorFunctions.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodeAttributes.h"
#include "system/KPqxAnimKeyHooks.h"
#include "system/KPqxLogMessageKinds.h"
#include "system/KPqxProcessors.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_class_registry_test {

// Every registered class: name | parent | own file type | sub-type | own prefix | allocator
// ("-" none, "~" an explicitly empty text, "a" an allocator).
const char *const kTable = R"(KPqxObject|-|Object|~|-|a
KPqxThumbnail|KPqxObject|Thumbnail|-|Thumbnail::|a
KPqxDocumentInfo|KPqxObject|SceneInfo|-|-|a
KPqxGeometryWeightedMap|KPqxObject|GeometryWeightedMap|-|GeometryWeightedMap::|a
KPqxPose|KPqxObject|Pose|-|Pose::|a
KPqxControlSetPlug|KPqxObject|ControlSetPlug|ControlSetPlug|ControlSetPlug::|a
KPqxCharacterPose|KPqxObject|Pose|CharacterPose|Pose::|a
KPqxExposureControl|KPqxObject|ExposureControl|-|ExposureControl::|a
KPqxIOSettings|KPqxObject|-|-|-|a
KPqxCache|KPqxObject|Cache|-|Cache::|a
KPqxGlobalSettings|KPqxObject|GlobalSettings|-|-|a
KPqxIO|KPqxObject|-|-|-|a
KPqxEnvironment|KPqxObject|KPqxEnvironment|-|KPqxEnvironment::|a
KPqxSwatchScene|KPqxObject|KPqxSwatchScene|-|-|a
KPqxObjectMetaData|KPqxObject|ObjectMetaData|ObjectMetaData|ObjectMetaData::|a
KPqxKFCurveFilter|KPqxObject|-|-|-|a
KPqxKFCurveFilterKeyReducer|KPqxKFCurveFilter|-|-|-|a
KPqxKFCurveFilterConstantKeyReducer|KPqxKFCurveFilter|-|-|-|a
KPqxKFCurveFilterMatrixConverter|KPqxKFCurveFilter|-|-|-|a
KPqxKFCurveFilterResample|KPqxKFCurveFilter|-|-|-|a
KPqxKFCurveFilterUnroll|KPqxKFCurveFilter|-|-|-|a
KPqxKFCurveFilterGimbleKiller|KPqxKFCurveFilter|-|-|-|a
KPqxKFCurveFilterTSS|KPqxKFCurveFilter|-|-|-|a
KPqxKFCurveFilterKeySync|KPqxKFCurveFilter|-|-|-|a
KPqxKFCurveFilterScale|KPqxKFCurveFilter|-|-|-|a
KPqxCollection|KPqxObject|Collection|-|Collection::|a
KPqxCollectionExclusive|KPqxCollection|CollectionExclusive|-|CollectionExclusive::|a
KPqxDocument|KPqxCollection|Document|-|Document::|a
KPqxScene|KPqxDocument|Scene|-|Scene::|a
KPqxLibrary|KPqxDocument|-|-|-|a
KPqxContainer|KPqxObject|Container|Container|Container::|a
KPqxContainerTemplate|KPqxObject|Container|ContainerTemplate|-|a
KPqxReference|KPqxObject|SceneReference|SceneReference|SceneReference::|a
KPqxSelectionSet|KPqxCollection|Collection|SelectionSet|SelectionSet::|a
KPqxSelectionNode|KPqxObject|SelectionNode|-|SelectionNode::|a
KPqxDisplayLayer|KPqxCollectionExclusive|CollectionExclusive|DisplayLayer|DisplayLayer::|a
KPqxAnimStack|KPqxCollection|AnimationStack|-|AnimStack::|a
KPqxAnimLayer|KPqxCollection|AnimationLayer|-|AnimLayer::|a
KPqxAnimCurveNode|KPqxObject|AnimationCurveNode|-|AnimCurveNode::|a
KPqxAnimCurveBase|KPqxObject|-|-|-|-
KPqxAnimCurve|KPqxAnimCurveBase|AnimationCurve|-|AnimCurve::|-
KPqxAnimCurveKFCurve|KPqxAnimCurve|AnimationCurve|-|-|a
KPqxAnimEvaluator|KPqxObject|-|-|AnimEvaluator::|-
KPqxAnimEvalClassic|KPqxAnimEvaluator|AnimationEvaluator|-|-|a
KPqxImporter|KPqxIO|-|-|-|a
KPqxExporter|KPqxIO|-|-|-|a
KPqxNode|KPqxObject|Model|-|Model::|a
KPqxGenericNode|KPqxObject|GenericNode|GenericNode|~|a
KPqxDeformer|KPqxObject|Deformer|~|Deformer::|a
KPqxSubDeformer|KPqxObject|SubDeformer|~|SubDeformer::|a
KPqxConstraint|KPqxObject|Constraint|Constraint|Constraint::|a
KPqxVideo|KPqxObject|Video|Clip|Video::|a
KPqxSurfaceMaterial|KPqxObject|Material|~|Material::|a
KPqxNodeAttribute|KPqxObject|NodeAttribute|NodeAttribute|NodeAttribute::|a
KPqxSkin|KPqxDeformer|Deformer|Skin|-|a
KPqxBlendShape|KPqxDeformer|Deformer|BlendShape|-|a
KPqxVertexCacheDeformer|KPqxDeformer|Deformer|VertexCacheDeformer|-|a
KPqxCluster|KPqxSubDeformer|Deformer|Cluster|-|a
KPqxBlendShapeChannel|KPqxSubDeformer|Deformer|BlendShapeChannel|-|a
KPqxConstraintAim|KPqxConstraint|Constraint|Aim|-|a
KPqxConstraintParent|KPqxConstraint|Constraint|Parent-Child|-|a
KPqxConstraintPosition|KPqxConstraint|Constraint|Position From Positions|-|a
KPqxConstraintRotation|KPqxConstraint|Constraint|Rotation From Rotations|-|a
KPqxConstraintScale|KPqxConstraint|Constraint|Scale From Scales|-|a
KPqxCharacter|KPqxConstraint|Constraint|Character|-|a
KPqxConstraintSingleChainIK|KPqxConstraint|Constraint|Single Chain IK|-|a
KpqxConstraintCustom|KPqxConstraint|Constraint|Custom|-|a
KPqxCachedEffect|KPqxNodeAttribute|-|-|-|a
KPqxLodGroup|KPqxNodeAttribute|NodeAttribute|LodGroup|-|a
KPqxNull|KPqxNodeAttribute|NodeAttribute|Null|-|a
KPqxMarker|KPqxNodeAttribute|-|-|-|a
KPqxCamera|KPqxNodeAttribute|NodeAttribute|Camera|-|a
KPqxCameraStereo|KPqxCamera|NodeAttribute|CameraStereo|-|a
KPqxCameraSwitcher|KPqxNodeAttribute|NodeAttribute|CameraSwitcher|-|a
KPqxLight|KPqxNodeAttribute|NodeAttribute|Light|-|a
KPqxSkeleton|KPqxNodeAttribute|-|-|-|a
KPqxOpticalReference|KPqxNodeAttribute|NodeAttribute|Optical|-|a
KPqxLayerContainer|KPqxNodeAttribute|-|-|-|a
KPqxGeometryBase|KPqxLayerContainer|Geometry|-|Geometry::|a
KPqxShape|KPqxGeometryBase|Geometry|Shape|-|a
KPqxGeometry|KPqxGeometryBase|-|-|-|a
KPqxMesh|KPqxGeometry|Geometry|Mesh|-|a
KPqxPatch|KPqxGeometry|Geometry|Patch|-|a
KPqxNurb|KPqxGeometry|Geometry|Nurb|-|a
KPqxNurbsSurface|KPqxGeometry|Geometry|NurbsSurface|-|a
KPqxNurbsCurve|KPqxGeometry|Geometry|NurbsCurve|-|a
KPqxLine|KPqxGeometry|Geometry|Line|-|a
KPqxTrimNurbsSurface|KPqxGeometry|Geometry|TrimNurbsSurface|-|a
KPqxBoundary|KPqxGeometry|Geometry|Boundary|-|a
KPqxProceduralGeometry|KPqxGeometry|Geometry|-|-|a
KPqxSubdiv|KPqxGeometry|Geometry|Subdiv|-|a
KPqxPreviewGenerator|KPqxObject|KPqxPreviewGenerator|-|KPqxPreviewGenerator::|-
KPqxThumbnailGenerator|KPqxPreviewGenerator|-|-|-|-
KPqxObjectThumbnailGenerator|KPqxThumbnailGenerator|-|-|-|a
KPqxUIObject|KPqxObject|KPqxUIObject|-|KPqxUIObject::|-
KPqxUIDefinition|KPqxUIObject|KPqxUIDefinition|-|KPqxUIDefinition::|a
KPqxUIWidgetDefinition|KPqxUIObject|KPqxUIWidgetDefinition|-|KPqxUIWidgetDefinition::|a
KPqxUIImporter|KPqxImporter|-|-|-|a
KPqxImageWidgetPreviewGenerator|KPqxThumbnailGenerator|-|-|KPqxImageWidgetPreviewGenerator::|-
KPqxUIWidgetAngle|KPqxUIWidgetDefinition|-|KPqxUIWidgetAngle|-|a
KPqxUIWidgetBoolean|KPqxUIWidgetDefinition|-|KPqxUIWidgetBoolean|-|a
KPqxUIWidgetChooseList|KPqxUIWidgetDefinition|-|KPqxUIWidgetChooseList|-|a
KPqxUIWidgetColor|KPqxUIWidgetDefinition|-|KPqxUIWidgetColor|-|a
KPqxUIWidgetMappableColor|KPqxUIWidgetDefinition|-|KPqxUIWidgetMappableColor|-|a
KPqxUIWidgetDate|KPqxUIWidgetDefinition|-|KPqxUIWidgetDate|-|a
KPqxUIWidgetFileReference|KPqxUIWidgetDefinition|-|KPqxUIWidgetFileReference|-|a
KPqxUIWidgetFloat|KPqxUIWidgetDefinition|-|KPqxUIWidgetFloat|-|a
KPqxUIWidgetFloatMenu|KPqxUIWidgetDefinition|-|KPqxUIWidgetFloatMenu|-|a
KPqxUIWidgetFloatMenuChoice|KPqxUIWidgetDefinition|-|KPqxUIWidgetFloatMenuChoice|-|a
KPqxUIWidgetMappableFloat|KPqxUIWidgetDefinition|-|KPqxUIWidgetMappableFloat|-|a
KPqxUIWidgetStackPanel|KPqxUIWidgetDefinition|-|KPqxUIWidgetStackPanel|-|a
KPqxUIWidgetImageFileReference|KPqxUIWidgetDefinition|-|KPqxUIWidgetImageFileReference|-|a
KPqxUIWidgetInteger|KPqxUIWidgetDefinition|-|KPqxUIWidgetInteger|-|a
KPqxUIWidgetIllustratedInteger|KPqxUIWidgetDefinition|-|KPqxUIWidgetIllustratedInteger|-|a
KPqxUIWidgetName|KPqxUIWidgetDefinition|-|KPqxUIWidgetName|-|a
KPqxUIWidgetPercent|KPqxUIWidgetDefinition|-|KPqxUIWidgetPercent|-|a
KPqxUIWidgetSampleSize|KPqxUIWidgetDefinition|-|KPqxUIWidgetSampleSize|-|a
KPqxUIWidgetSize|KPqxUIWidgetDefinition|-|KPqxUIWidgetSize|-|a
KPqxUIWidgetString|KPqxUIWidgetDefinition|-|KPqxUIWidgetString|-|a
KPqxUIWidgetTime|KPqxUIWidgetDefinition|-|KPqxUIWidgetTime|-|a
KPqxUIWidgetChoice|KPqxUIWidgetDefinition|-|KPqxUIWidgetChoice|-|a
KPqxUIWidgetChoiceDetail|KPqxUIWidgetDefinition|-|KPqxUIWidgetChoiceDetail|-|a
KPqxUIWidgetDependency|KPqxUIWidgetDefinition|-|KPqxUIWidgetDependency|-|a
KPqxUIWidgetVector2|KPqxUIWidgetDefinition|-|KPqxUIWidgetVector2|-|a
KPqxUIWidgetVector3|KPqxUIWidgetDefinition|-|KPqxUIWidgetVector3|-|a
KPqxUIWidgetVector4|KPqxUIWidgetDefinition|-|KPqxUIWidgetVector4|-|a
KPqxUIWidgetReference|KPqxUIWidgetDefinition|-|KPqxUIWidgetReference|-|a
KPqxUIWidgetButton|KPqxUIWidgetDefinition|-|KPqxUIWidgetButton|-|a
KPqxUIWidgetLabel|KPqxUIWidgetDefinition|-|KPqxUIWidgetLabel|-|a
KPqxUIWidgetPresets|KPqxUIWidgetDefinition|-|KPqxUIWidgetPresets|-|a
KPqxUIWidgetStatistics|KPqxUIWidgetDefinition|-|KPqxUIWidgetStatistics|-|a
KPqxUIWidgetUnits|KPqxUIWidgetDefinition|-|KPqxUIWidgetUnits|-|a
KPqxUIWidgetWarning|KPqxUIWidgetDefinition|-|KPqxUIWidgetWarning|-|a
KPqxUIWidgetFrameRate|KPqxUIWidgetDefinition|-|KPqxUIWidgetFrameRate|-|a
KPqxUIWidgetWeb|KPqxUIWidgetDefinition|-|KPqxUIWidgetWeb|-|a
KPqxUIWidgetTextLine|KPqxUIWidgetDefinition|-|KPqxUIWidgetTextLine|-|a
KPqxUIWidgetAlias|KPqxUIWidgetDefinition|-|KPqxUIWidgetAlias|-|a
KPqxImplementation|KPqxObject|Implementation|-|Implementation::|a
KPqxBindingTableBase|KPqxObject|-|-|-|-
KPqxBindingTable|KPqxBindingTableBase|BindingTable|-|BindingTable::|a
KPqxBindingOperator|KPqxBindingTableBase|BindingOperator|-|BindingOperator::|a
KPqxTexture|KPqxObject|-|-|-|a
KPqxFileTexture|KPqxTexture|Texture|-|Texture::|a
KPqxLayeredTexture|KPqxTexture|LayeredTexture|-|LayeredTexture::|a
KPqxProceduralTexture|KPqxTexture|ProceduralTexture|-|ProceduralTexture::|a
KPqxSurfaceLambert|KPqxSurfaceMaterial|Material|~|-|a
KPqxSurfacePhong|KPqxSurfaceLambert|Material|~|-|a
KPqxCameraManipulator|KPqxObject|-|-|-|a
KPqxProcessor|KPqxObject|-|-|-|a
KPqxProcessorXRefCopy|KPqxProcessor|-|-|-|a
KPqxProcessorXRefCopyUserLibrary|KPqxProcessorXRefCopy|-|-|-|a
KPqxProcessorShaderDependency|KPqxProcessor|-|-|-|a
KPqxImage|KPqxObject|KPqxImage|-|-|a
KPqxRawImage|KPqxImage|KPqxRaweImage|-|-|a
KPqxTiledImage|KPqxImage|KPqxTiledImage|-|-|a
KPqxImageProcess|KPqxObject|KPqxImageProcess|-|-|-)";

// One row of kTable, split into its fields. Both "-" and "~" end up as empty text, so the tests do
// not tell a name that was not given from one given as empty.
struct Expected
{
    std::string mName, mParent, mFileType, mSubType, mPrefix;
    // Follows the table, not the finished registry: KPqxAnimCurve has "-" there and is false here,
    // although it can make objects once registration is done.
    bool mAllocator;
};

// Turns the table text into rows, in table order. The row
// "KPqxCluster|KPqxSubDeformer|Deformer|Cluster|-|a" becomes name KPqxCluster, parent
// KPqxSubDeformer, file type Deformer, sub-type Cluster, an empty prefix and mAllocator true.
std::vector<Expected> ExpectedClasses()
{
    std::vector<Expected> lRows;
    std::istringstream lLines(kTable);
    // The raw string starts with the first row and ends right after the last one, so no empty line
    // reaches the field split. A blank line added to the table would give a row without fields.
    for (std::string lLine; std::getline(lLines, lLine);) {
        std::vector<std::string> f;
        std::istringstream lFields(lLine);
        // The six fields are indexed below without a check, so each row needs all of them. The
        // last one must not be left blank, because getline yields no field after a final
        // separator; that is why "no allocator" is written as "-".
        for (std::string s; std::getline(lFields, s, '|');)
            f.push_back(s == "-" || s == "~" ? "" : s);
        lRows.push_back({f[0], f[1], f[2], f[3], f[4], f[5] == "a"});
    }
    return lRows;
}

// Creating the first manager registers the built-in classes, so each test begins with a full
// registry. The counting base is constructed before the manager and destroyed after it, and so
// sees the manager's memory both come and go.
class KPqxClassRegistry : public CountingMemory
{
protected:
    KPqxClassRegistry()
        : mManager(KPqxSdkManager::Create())
    {
    }
    ~KPqxClassRegistry() override
    {
        // A test that destroys the manager itself must set mManager to null, or it would be
        // destroyed twice.
        if (mManager)
            mManager->Destroy();
    }
    KPqxSdkManager *mManager;
};

// Compares in both directions: each table row must be found in the registry, and the registry must
// hold no more classes than the table has rows.
TEST_F(KPqxClassRegistry, EveryClassStandsAsTheTableGivesIt)
{
    const std::vector<Expected> lRows = ExpectedClasses();
    ASSERT_EQ(lRows.size(), 156u);
    EXPECT_EQ(mManager->GetRegisteredClassCount(), 156);
    for (const Expected &e : lRows) {
        const KPqxClassId lClass = mManager->FindClass(e.mName.c_str());
        // ASSERT, because the record is dereferenced on the next line.
        ASSERT_TRUE(lClass.IsValid()) << e.mName;
        const KPqxClassInfo &i = *lClass.GetInfo();
        EXPECT_EQ(i.mName, e.mName.c_str());
        // This holds for KPqxObject as well: it has no parent, and the name of the invalid id
        // returned for it must be empty like the table field.
        EXPECT_EQ(lClass.GetParent().GetName(), e.mParent.c_str()) << e.mName;
        // With false, only the class's own file type is returned. With true, KPqxSkeleton would
        // answer with the "NodeAttribute" of its parent and no longer match its empty field.
        EXPECT_EQ(lClass.GetPqxFileTypeName(false), e.mFileType.c_str()) << e.mName;
        EXPECT_EQ(lClass.GetPqxFileSubTypeName(), e.mSubType.c_str()) << e.mName;
        // Read from the record and not through GetObjectNamePrefix, which falls back on a parent:
        // KPqxCluster has no prefix of its own, yet answers "SubDeformer::".
        EXPECT_EQ(i.mObjectNamePrefix, e.mPrefix.c_str()) << e.mName;
        // The curve of keys lends its factory to the animation curve.
        EXPECT_EQ(i.mAllocator != nullptr, e.mAllocator || e.mName == "KPqxAnimCurve") << e.mName;
    }

    std::vector<std::string> lWalk;
    // An invalid id starts the walk and an invalid id ends it.
    for (KPqxClassId c = mManager->GetNextClass(KPqxClassId()); c.IsValid(); c = mManager->GetNextClass(c))
        lWalk.push_back(c.GetName().BufferConst());
    ASSERT_EQ(lWalk.size(), 156u);
    EXPECT_EQ(std::set<std::string>(lWalk.begin(), lWalk.end()).size(), 156u) << "each class once";
    // Strictly less, so equal neighbours would fail too. The order is that of strcmp, by character
    // code and not by alphabet.
    for (size_t i = 1; i < lWalk.size(); ++i)
        EXPECT_LT(std::strcmp(lWalk[i - 1].c_str(), lWalk[i].c_str()), 0) << lWalk[i];
    // The lower-case "p" sorts after the upper-case "P" of the other names, which puts this class
    // at the very end.
    EXPECT_EQ(lWalk.back(), "KpqxConstraintCustom");
    // Defines a record without registering it, so the manager's set does not own it and the test
    // has to destroy it. The walk cannot continue from such a class and returns an invalid id.
    KPqxClassId lStray = KPqxClassIdDefine("Stray", KPqxClassId(), nullptr);
    EXPECT_FALSE(mManager->GetNextClass(lStray).IsValid()) << "a class the set does not hold";
    lStray.Destroy();
}

// Look-ups by name are exact, including case. Look-ups by file type use the pair of type and
// sub-type, which several classes may share; the one registered earlier then wins.
TEST_F(KPqxClassRegistry, LookUpsByNameAndByFileType)
{
    EXPECT_EQ(mManager->FindClass("KPqxNode").GetName(), "KPqxNode");
    EXPECT_FALSE(mManager->FindClass("kpqxnode").IsValid());
    const KPqxClassId lKeys = mManager->FindClass("KPqxAnimCurveKFCurve");
    // The registered class of this name is a child of KPqxAnimCurve, but the static ClassId of the
    // C++ type equals that of KPqxAnimCurve. Code that wants the child class therefore has to ask
    // FindClass for it.
    EXPECT_EQ(lKeys.GetParent(), KPqxAnimCurve::ClassId);
    EXPECT_EQ(KPqxAnimCurveKFCurve::ClassId, KPqxAnimCurve::ClassId);

    EXPECT_EQ(KPqxCluster::ClassId.GetPqxFileTypeName(false), "Deformer");
    EXPECT_EQ(KPqxCluster::ClassId.GetPqxFileSubTypeName(), "Cluster");
    // Its file type is "Deformer", but its base is KPqxSubDeformer, which derives straight from
    // KPqxObject. The prefix follows the base, and Is(KPqxDeformer) is false: file type and class
    // hierarchy are independent of each other.
    EXPECT_EQ(KPqxCluster::ClassId.GetObjectNamePrefix(), "SubDeformer::");
    EXPECT_TRUE(KPqxCluster::ClassId.Is(KPqxObject::ClassId));
    EXPECT_TRUE(KPqxCluster::ClassId.Is(KPqxSubDeformer::ClassId));
    EXPECT_FALSE(KPqxCluster::ClassId.Is(KPqxDeformer::ClassId));
    // KPqxSkeleton has no file type of its own. True searches the parents and finds that of
    // KPqxNodeAttribute, false gives the empty text.
    EXPECT_EQ(KPqxSkeleton::ClassId.GetPqxFileTypeName(true), "NodeAttribute");
    EXPECT_EQ(KPqxSkeleton::ClassId.GetPqxFileTypeName(false), "");

    // A type and sub-type pair with the class expected for it. A null sub-type must act like an
    // empty one, as the two "Model" cases show.
    struct Case
    {
        const char *mType;
        const char *mSubType;
        const char *mClass;
    };
    // "Geometry", "AnimationCurve" and "Material" with an empty sub-type each fit more than one
    // class. KPqxProceduralGeometry, for example, has the same pair as KPqxGeometryBase but comes
    // later in the table, so the base is found.
    for (const Case &c : {Case{"Geometry", "Mesh", "KPqxMesh"}, Case{"Geometry", "", "KPqxGeometryBase"},
                          Case{"Deformer", "Skin", "KPqxSkin"}, Case{"NodeAttribute", "NodeAttribute", "KPqxNodeAttribute"},
                          Case{"Model", "", "KPqxNode"}, Case{"AnimationCurve", "", "KPqxAnimCurve"},
                          Case{"Material", "", "KPqxSurfaceMaterial"}, Case{"Model", nullptr, "KPqxNode"}})
        EXPECT_EQ(mManager->FindClassByPqxFileType(c.mType, c.mSubType).GetName(), c.mClass) << c.mType;
    // An unknown sub-type is not answered with the class of the bare type.
    EXPECT_FALSE(mManager->FindClassByPqxFileType("Geometry", "Teapot").IsValid());

    // Every class with a file type is found by its own pair, but the four an earlier class shadows.
    const std::set<std::string> lShadowed = {"KPqxAnimCurveKFCurve", "KPqxProceduralGeometry", "KPqxSurfaceLambert",
                                             "KPqxSurfacePhong"};
    for (const Expected &e : ExpectedClasses()) {
        // Classes without a file type are left out even if they have a sub-type, as the widget
        // kinds do. The shadowed ones would return the earlier class: KPqxSurfacePhong gives
        // KPqxSurfaceMaterial, since both have "Material" and an empty sub-type.
        if (e.mFileType.empty() || lShadowed.count(e.mName))
            continue;
        EXPECT_EQ(mManager->FindClassByPqxFileType(e.mFileType.c_str(), e.mSubType.c_str()).GetName(), e.mName.c_str());
    }
}

// Log labels, operator functions, key hooks and static class ids live outside any one manager.
// They are first checked as present, then the only manager is destroyed, and the labels, functions
// and ids must be gone. A new manager has to set them up again from nothing.
TEST_F(KPqxClassRegistry, TheLastManagerTakesEverythingAwayAndTheNextBringsItBack)
{
    EXPECT_STREQ(KPqxGetLogMessageKindLabel("KPqxLogMsg"), "LOG");
    EXPECT_STREQ(KPqxGetLogMessageKindLabel("KPqxLogMsg:BeginOp"), "BEGIN-OP");
    EXPECT_STREQ(KPqxGetLogMessageKindLabel("KPqxLogMsg:Journal"), "JOURNAL");
    for (const char *lFunction : {"AssignOp", "SwitchOperator", "NodeDirection"})
        EXPECT_NE(KPqxOperatorFunctionRegistry::FindCreator(lFunction), nullptr) << lFunction;
    EXPECT_EQ(KPqxGetAnimKeyCreateHook(), &KPqxAnimKeyCreate);
    EXPECT_EQ(KPqxGetAnimKeyCloneHook(), &KPqxAnimKeyClone);
    EXPECT_EQ(KPqxGetAnimKeyDestroyHook(), &KPqxAnimKeyDestroy);

    mManager->Destroy();
    // Keeps the fixture from destroying the manager again, should a check below end the test
    // early.
    mManager = nullptr;
    EXPECT_EQ(KPqxGetLogMessageKindLabel("KPqxLogMsg"), nullptr);
    EXPECT_EQ(KPqxOperatorFunctionRegistry::FindCreator("AssignOp"), nullptr);
    // The addresses of the static ids are listed, so the loop reads their present values.
    // KPqxAnimCurveKFCurve matters here because its id duplicates another class's and has to be
    // cleared as well.
    for (const KPqxClassId *lId : {&KPqxObject::ClassId, &KPqxNode::ClassId, &KPqxMesh::ClassId,
                                   &KPqxAnimCurveKFCurve::ClassId, &KPqxProcessor::ClassId})
        EXPECT_FALSE(lId->IsValid()) << "no static id names a record that is gone";
    // This can only be zero if the manager and the class records have given back their memory.
    // Anything the test itself kept alive through the counted allocator would show up here.
    EXPECT_EQ(Counts().mLive, 0) << "every record came back";

    // Stored in mManager so that the fixture destroys it.
    mManager = KPqxSdkManager::Create();
    EXPECT_EQ(mManager->GetRegisteredClassCount(), 156);
    EXPECT_TRUE(KPqxNode::ClassId.IsValid());
    EXPECT_STREQ(KPqxGetLogMessageKindLabel("KPqxLogMsg:Error"), "ERROR");
}

// The class set belongs to the managers together. It must survive the first one's end and go only
// with the last.
TEST_F(KPqxClassRegistry, ASecondManagerSharesTheClassesAndKnowsTheFileTypes)
{
    KPqxSdkManager *lSecond = KPqxSdkManager::Create();
    // Still 156, so creating another manager does not register the classes a second time.
    EXPECT_EQ(lSecond->GetRegisteredClassCount(), 156);
    // The first manager stays the default while it lives.
    EXPECT_EQ(KPqxSdkManager::GetDefaultManager(), mManager);
    // The file types have to be known to the second manager too, although it did not do the first
    // registration.
    EXPECT_EQ(lSecond->FindClassByPqxFileType("Material", "").GetName(), "KPqxSurfaceMaterial");
    EXPECT_EQ(lSecond->FindClassByPqxFileType("Geometry", "Mesh"), KPqxMesh::ClassId);
    // Destroyed in order of creation, so that the manager that registered the classes goes first
    // and the second has to keep them alive.
    mManager->Destroy();
    mManager = nullptr;
    EXPECT_EQ(lSecond->FindClass("KPqxNode"), KPqxNode::ClassId) << "the class set stays with the second";
    // Creating an object shows that the factories still work, not merely that the names are found.
    // The node is left to the manager's Destroy.
    EXPECT_NE(KPqxNode::Create(lSecond, "still"), nullptr);
    lSecond->Destroy();
    // The second was the last manager, so the static ids are now cleared.
    EXPECT_FALSE(KPqxNode::ClassId.IsValid());
}

// The steps build on each other: the node and object counts further down include objects made
// earlier, so adding or moving a creation changes the expected numbers.
TEST_F(KPqxClassRegistry, RegisteringOverridingAndUnregistering)
{
    // Registering a taken name succeeds and returns a new class, but the set does not take it in.
    // Look-ups by name and by file type keep giving the first class, so the new one is reachable
    // only through the returned id.
    const KPqxClassId lAgain =
        mManager->RegisterClass("KPqxNode", KPqxObject::ClassId, &KPqxNode::Allocate, "Model", "");
    ASSERT_TRUE(lAgain.IsValid());
    EXPECT_NE(mManager->FindClass("KPqxNode"), lAgain) << "the set keeps the first";
    EXPECT_NE(mManager->FindClassByPqxFileType("Model", ""), lAgain);
    KPqxObject *lMade = mManager->CreateObject(lAgain, "works");
    ASSERT_NE(lMade, nullptr);
    EXPECT_EQ(lMade->GetRuntimeClassId(), lAgain);

    const KPqxClassId lBase = mManager->RegisterClass("TestBase", KPqxObject::ClassId, &KPqxObject::Allocate);
    const KPqxClassId lDerived = mManager->RegisterClass("TestDerived", lBase, &KPqxObject::Allocate, "TestDerived");
    // Overriding swaps the factory and keeps the class: the same id comes back, with its name,
    // parent and file type unchanged.
    EXPECT_EQ(mManager->OverrideClass(lDerived, &KPqxNode::Allocate), lDerived);
    KPqxObject *lAsNode = mManager->CreateObject(lDerived, "node made");
    ASSERT_NE(lAsNode, nullptr);
    // The class TestDerived descends from TestBase and KPqxObject, not from KPqxNode. The answer
    // is still true because the object itself is a KPqxNode.
    EXPECT_TRUE(lAsNode->Is(KPqxNode::ClassId)) << "the new factory makes the objects";
    // Two nodes: lMade and lAsNode. Nodes are counted by what they are, whatever class they were
    // registered under.
    EXPECT_EQ(mManager->GetNodeCount(), 2) << "the first node was made through the second KPqxNode";
    mManager->CreateObject(lBase, "base");
    // Taken after the three creations of this test, so the later counts are this value less the
    // objects removed with their classes.
    const int lObjects = mManager->GetObjectCount();

    // The refusal must come before anything is removed, so the class is still found and its object
    // still counted. Derived classes therefore have to be unregistered first.
    EXPECT_FALSE(mManager->UnregisterClass(lBase)) << "a class another derives from stays";
    EXPECT_EQ(mManager->FindClass("TestBase"), lBase);
    EXPECT_EQ(mManager->GetObjectCount(), lObjects);
    // Objects are the class's by their run-time class.
    EXPECT_TRUE(mManager->UnregisterClass(lDerived));
    EXPECT_FALSE(mManager->FindClass("TestDerived").IsValid());
    EXPECT_FALSE(mManager->FindClassByPqxFileType("TestDerived", "").IsValid());
    // The node count falls from 2 to 1 and the object count by one. lMade is the node that
    // remains, since its class was not touched.
    EXPECT_EQ(mManager->GetNodeCount(), 1) << "its node left every list";
    EXPECT_EQ(mManager->GetObjectCount(), lObjects - 1);
    // With the derived class gone the base can go too, taking the object "base" with it; that
    // makes two objects fewer than at the snapshot.
    EXPECT_TRUE(mManager->UnregisterClass(lBase));
    EXPECT_EQ(mManager->GetObjectCount(), lObjects - 2);
    // Both test classes have left the set, and the second KPqxNode never entered it, so the
    // built-in number is back.
    EXPECT_EQ(mManager->GetRegisteredClassCount(), 156);

    // Allocation fails for this one call only, and the switch is cleared before the checks. The
    // registration must return an invalid id and leave the count as it was.
    Counts().mFail = true;
    const KPqxClassId lFailed = mManager->RegisterClass("TestFailing", KPqxObject::ClassId, &KPqxObject::Allocate, "X");
    Counts().mFail = false;
    EXPECT_FALSE(lFailed.IsValid()) << "no record, no class";
    EXPECT_EQ(mManager->GetRegisteredClassCount(), 156);
    // "KPqxAnimCurve" sorts first, even before "KPqxAnimCurveBase", because a shorter name
    // precedes a longer one that begins with it. The walk would break if the failed registration
    // had left a half-made entry in the set.
    EXPECT_EQ(mManager->GetNextClass(KPqxClassId()).GetName(), "KPqxAnimCurve") << "the walk still starts at the first";
}

} // namespace pqx_class_registry_test
