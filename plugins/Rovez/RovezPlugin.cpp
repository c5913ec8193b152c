// What the posing plug-in registers when it loads: its classes, in this order, and its record.
#include "Bone.h"
#include "BoneCreator.h"
#include "BoneManipulator.h"
#include "Displayer.h"
#include "MeshBoneData.h"
#include "PivotManipulator.h"
#include "Plugin.h"
#include "PosingOperation.h"
#include "Skeleton.h"
#include "SkeletonReference.h"
#include "WeightPainter.h"

namespace kalvex {

ClassDesc Bone::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("Bone"),
                           QStringLiteral("Bone"), &Bone::CreateInstances, 0, 6);
// A skeleton is a joint as well: the second parent makes it one for class tests.
ClassDesc Skeleton::s_cMyClass(TransformationPalette::StaticClass(), Bone::StaticClass(), QStringLiteral("Skeleton"),
                               QStringLiteral("Skeleton"), &Skeleton::CreateInstances, 0, 5);
ClassDesc SkeletonReference::s_cMyClass(TransformationPalette::StaticClass(), TransformationPalette::StaticClass(),
                                        QStringLiteral("SkeletonReference"), QStringLiteral("skeletonreference"),
                                        &SkeletonReference::CreateInstances, 0, 3);
ClassDesc MeshBoneData::s_cMyClass(VertexDataProvider::StaticClass(), VertexDataProvider::StaticClass(),
                                   QStringLiteral("MeshBoneData"), QStringLiteral("MeshBoneData"),
                                   &MeshBoneData::CreateInstances, 0, 3);
ClassDesc BoneManipulator::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                      QStringLiteral("BoneManipulator"), QStringLiteral("BoneManipulator"),
                                      &BoneManipulator::CreateInstances, 0, 1);
ClassDesc PivotManipulator::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(),
                                       QStringLiteral("PivotManipulator"), QStringLiteral("PivotManipulator"),
                                       &PivotManipulator::CreateInstances, 0, 0);
ClassDesc BoneCreator::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(), QStringLiteral("BoneCreator"),
                                  QStringLiteral("BoneCreator"), &BoneCreator::CreateInstances, 0, 2);
ClassDesc Displayer::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Displayer"),
                                QStringLiteral("Displayer"), &Displayer::CreateInstances, 0, 0);
ClassDesc PosingOperation::s_cMyClass(Operation::StaticClass(), Operation::StaticClass(), QStringLiteral("PosingOperation"),
                                      QStringLiteral("PosingOperation"), &PosingOperation::CreateInstances, 0, 0);
// The weight brush derives from the marquee plug-in's brush, which the linker loads first.
ClassDesc WeightPainter::s_cMyClass(MarqueeBrush::StaticClass(), MarqueeBrush::StaticClass(), QStringLiteral("WeightPainter"),
                                    QStringLiteral("BoneWeightPainter"), &WeightPainter::CreateInstances, 0, 2);

namespace {

const Plugin s_cRovezPlugin(QStringLiteral("Rovez"), QStringLiteral("Rotating/scaling/moving vertices using bones"),
                            QStringLiteral("Orvantis"), QStringLiteral("https://www.orvantis.com"),
                            QStringLiteral(__DATE__ " " __TIME__), &Skeleton::Initializer);

/// The preference exists once the plug-in loader runs; a program that links the plug-in
/// directly gets it registered on first use instead.
const bool s_bRovezPreferences = (Bone::RegisterPreferences(), true);

} // namespace

} // namespace kalvex
