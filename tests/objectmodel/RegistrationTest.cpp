// What loading the library registers and builds: the framework's class registrations in
// their order, what depends on that order, and the objects built between the rows.
#include "Action.h"
#include "Block.h"
#include "BrushOperation.h"
#include "Camera.h"
#include "Drawpane/DrawpaneController.h"
#include "EnvironmentMap.h"
#include "FrustumSelector.h"
#include "Error.h"
#include "Exporter.h"
#include "Importer.h"
#include "GroupNode.h"
#include "Image.h"
#include "ImageFilter.h"
#include "Kernel.h"
#include "Light.h"
#include "MeshFreezer.h"
#include "MeshRenderer.h"
#include "MeshSelector.h"
#include "Operation.h"
#include "PaintLayerExporter.h"
#include "PaintLayerImporter.h"
#include "PickerLS.h"
#include "Plugin.h"
#include "RenderTarget.h"
#include "Scene.h"
#include "Selector.h"
#include "SurfaceSmoother.h"
#include "TangentGenerator.h"
#include "Template.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "TextureUnprojector.h"
#include "Transformation.h"
#include "TransformationPalette.h"
#include "TrayAccessor.h"
#include "UnitTest.h"
#include "VertexDataProvider.h"
#include "objectmodel/LoadTimeObjects.h"
#include "app/ProgressState.h"
#include "foundation/XGroupNode.h"
#include "foundation/XTransformation.h"
#include "objectmodel/XStream.h"
#include "render/XCamera.h"
#include "render/XLight.h"
#include "render/DirectionalLight.h"
#include "render/IBLLight.h"
#include "render/PointLight.h"
#include "scene/SelectionSet.h"
#include "scene/XScene.h"

#include "StreamFixtures.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

// One row of the framework's registration table: registered name, display name, registered
// parents by registered name (none: empty), file version. Every priority is 0.
struct Row
{
    // Rank in registration order: a smaller number registers earlier. The order test compares
    // these numbers, not array positions, so a row whose class is not registered leaves a gap
    // without failing the test.
    int m_iNumber;
    // The full registered name, with its scope where it has one. It is the key for RowOf(), which
    // matches the whole string, so "Selector" does not find the row "kalvex::Selector".
    const char *m_pName;
    // Not unique: Mesh and XMesh both show "Mesh". Look-ups therefore go by m_pName.
    const char *m_pDisplayName;
    // Empty means no parent, which holds only for Node, the root of the table. A parent may stand
    // further down than its child, as TreeNode (71) does for Mesh (9).
    const char *m_pParent;
    // Set only for XSubdivisionLevel and ProjectionPlane. The order of the two parents counts,
    // because Parent(0) and Parent(1) are compared separately.
    const char *m_pSecondParent;
    // The number that is also written to a stream's class table beside the class name. It is
    // separate from ClassDesc::Version(), which is expected to be 0 for every framework class.
    int m_iFileVersion;
};

// clang-format off
const Row s_aRows[] = {
    {1, "Image", "Image", "Node", "", 0},
    {2, "MeshRenderer", "Mesh Renderer", "Node", "", 0},
    {3, "TangentGenerator", "Tangent Generator", "Node", "", 0},
    {4, "MeshFreezer", "MeshFreezer", "Node", "", 0},
    {5, "MeshSelector", "MeshSelector", "Node", "", 0},
    {6, "VertexDataProvider", "VertexDataProvider", "TreeNode", "", 0},
    {7, "Latticer", "Latticer", "TreeNode", "", 0},
    {8, "SurfaceSmoother", "Surface Smoother", "TreeNode", "", 0},
    {9, "Mesh", "Mesh", "TreeNode", "", 0},
    {10, "XMesh", "Mesh", "Node", "", 4},
    {11, "kalvex::Operation", "Operation", "Node", "", 0},
    {12, "kalvex::Importer", "Importer", "Node", "", 0},
    {13, "kalvex::Exporter", "Exporter", "Node", "", 0},
    {14, "PaintLayerImporter", "Paint Layer Importer", "Node", "", 0},
    {15, "PaintLayerExporter", "Paint Layer Exporter", "Node", "", 0},
    {16, "Kernel", "Kernel", "Node", "", 0},
    {17, "SubdivisionLevel", "Subdivision Level", "Mesh", "", 0},
    {18, "XSubdivisionLevel", "Subdivision Level", "XMesh", "SubdivisionLevel", 0},
    {19, "Stamp", "Stamp", "Node", "", 0},
    {20, "kalvex::BrushMask", "Brush Mask", "TreeNode", "", 0},
    {21, "kalvex::BrushStamp", "Brush Stamp", "kalvex::BrushMask", "", 0},
    {22, "kalvex::BrushStencil", "Brush Stencil", "kalvex::BrushMask", "", 0},
    {23, "Camera", "Camera", "GroupNode", "", 0},
    {24, "XCamera", "Camera", "Camera", "", 0},
    {25, "ImagePlaneInterface", "Image Plane Interface", "Stencil", "", 0},
    {26, "ImagePlane", "Image Plane", "Stencil", "", 0},
    {27, "Stencil", "Stencil", "TreeNode", "", 0},
    {28, "ProjectionPlane", "Projection Plane", "XLayer", "Stencil", 0},
    {29, "DirectionalLight", "Directional Light", "XLight", "", 0},
    {30, "IBLLight", "Imaged Based Light", "XLight", "", 0},
    {31, "Action", "action", "Node", "", 0},
    {31, "Action", "action", "Node", "", 0},
    {32, "EnvironmentMap", "Environment Map", "Node", "", 0},
    {33, "TextureUnprojector", "TextureUnprojector", "Node", "", 0},
    {34, "Layer", "Layer", "TreeNode", "", 0},
    {35, "LayerContainer", "Layer Container", "TreeNode", "", 0},
    {36, "XLayer", "xlayer", "Layer", "", 0},
    {37, "XLayerContainer", "xlayercontainer", "LayerContainer", "", 1},
    {38, "Light", "Light", "GroupNode", "", 0},
    {39, "XLight", "Light", "Light", "", 0},
    {40, "Material", "Material", "TreeNode", "", 0},
    {41, "RenderTarget", "Render Target", "Node", "", 0},
    {42, "TextureMixer", "Texture Mixer", "Node", "", 0},
    {43, "Texture", "Texture", "Node", "", 0},
    {44, "TexturePool", "Texture Pool", "Node", "", 0},
    {45, "Node", "Node", "", "", 2},
    {46, "NURBSCurve", "NURBSCurve", "GroupNode", "", 0},
    {47, "Geometry", "Geometry", "GroupNode", "", 0},
    {48, "XGeometry", "Geometry", "Geometry", "", 1},
    {49, "LayerMeshData", "Layer Mesh Data", "TreeNode", "", 0},
    {50, "Layer3D", "layer3d", "XLayer", "", 1},
    {51, "LayerLevel", "layerlevel", "LayerMeshData", "", 0},
    {52, "PointLight", "Point Light", "XLight", "", 0},
    {53, "Preferences", "Preferences", "Node", "", 4},
    {54, "SelectionSet", "Selection Set", "TreeNode", "", 0},
    {55, "Scene", "Scene", "TreeNode", "", 0},
    {56, "XScene", "Scene", "Scene", "", 0},
    {57, "SceneView", "scene view", "ViewPort", "", 0},
    {58, "ViewPort", "Viewport", "LayerContainer", "", 0},
    {59, "ViewPortFilter", "ViewPortFilter", "Layer", "", 0},
    {60, "kalvex::Selector", "Selector", "Node", "", 0},
    {61, "kalvex::Picker", "Picker", "Node", "", 0},
    {62, "ScreenSpacePicker", "Screen Space Picker", "Node", "", 0},
    {63, "ShaderProgram", "ShaderProgram", "Node", "", 0},
    {64, "Stream", "Stream", "Node", "", 0},
    {65, "XStream", "XStream", "Stream", "", 0},
    {66, "GroupNode", "Group Node", "TreeNode", "", 0},
    {67, "XGroupNode", "Group Node", "GroupNode", "", 0},
    {68, "Transformation", "Transformation", "GroupNode", "", 0},
    {69, "XTransformation", "Transformation", "Transformation", "", 0},
    {70, "TransformationPalette", "TransformationPalette", "TreeNode", "", 0},
    {71, "TreeNode", "Tree Node", "Node", "", 0},
    {72, "UnitTest", "UnitTest", "Node", "", 0},
    {73, "ImageFilter", "ImageFilter", "Node", "", 0},
    {74, "XRef", "XRef", "Node", "", 0},
    {75, "TrayAccessor", "TrayAccessor", "Node", "", 0},
    {76, "kalvex::FileEventNotifier", "fileinfo", "Node", "", 0},
    {77, "kalvex::KeyboardEventNotifier", "keyboardevent", "Node", "", 0},
    {78, "QorvtColorPicker", "Color Chooser", "Node", "", 0},
    {79, "kalvex::BrushOperation", "Brush Operation", "Node", "", 0},
    {80, "kalvex::ReplaceGeometryOperation", "ReplaceGeometryOperation", "kalvex::Operation", "", 0},
    {81, "XReplaceGeometryOperation", "XReplaceGeometryOperation", "kalvex::ReplaceGeometryOperation", "", 0},
    {82, "kalvex::DeleteGeometryOperation", "DeleteGeometryOperation", "kalvex::Operation", "", 0},
    {83, "XDeleteGeometryOperation", "XDeleteGeometryOperation", "kalvex::DeleteGeometryOperation", "", 0},
    {84, "LayerManager", "LayerManager", "Node", "", 0},
    {85, "TransferDetailOperation", "TransferDetailOperation", "kalvex::Operation", "", 0},
};
// clang-format on

const Row *RowOf(const QString &sName)
{
    // Exact, case-sensitive match over the whole table; the first hit is returned as a pointer
    // into the static array, so it stays valid for the whole run.
    for (const Row &cRow : s_aRows)
        if (sName == QLatin1String(cRow.m_pName))
            return &cRow;
    // Null is a normal answer here: FrameworkRows() uses it to tell where the framework's classes
    // end.
    return nullptr;
}

// The whole registry in walk order, newest first.
std::vector<const ClassDesc *> Walk()
{
    // A snapshot of borrowed descriptor pointers. Copying the linked list into a vector gives the
    // tests a size, distances and a way to step backwards, while the pointers still compare equal
    // between two walks.
    std::vector<const ClassDesc *> aClasses;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        aClasses.push_back(pClass);
    return aClasses;
}

// The framework's descriptors: the oldest end of the registry, since everything else (test
// classes, plug-ins) registers later.
std::vector<const ClassDesc *> FrameworkRows()
{
    // Starts at the oldest end and moves towards newer classes while each name has a row. With a
    // walk of PickerLS, FrustumSelector, LineSelector, Selector, kalvex::BrushOperation and so on
    // down to Image, it stops in front of kalvex::BrushOperation, because the plain name
    // "Selector" has no row.
    std::vector<const ClassDesc *> aAll = Walk();
    auto itFirst = aAll.end();
    // The begin() check has to come first, since std::prev(begin()) is undefined. The first name
    // without a row ends the run, so a stray class registered between two rows would cut off every
    // newer row; the presence check in FrameworkRowsRunInTableOrder then reports the classes that
    // were lost.
    while (itFirst != aAll.begin() && RowOf((*std::prev(itFirst))->Name()))
        --itFirst;
    // Keeps the walk order, so front() is the newest framework class and back() the oldest. The
    // result is empty if the oldest registered class has no row.
    return {itFirst, aAll.end()};
}

// Turns a missing parent into a null QString. Qt compares null and empty strings as equal, so this
// matches the "" that a Row uses for no parent, and the comparison needs no special case.
QString NameOf(const ClassDesc *pClass)
{
    return pClass ? pClass->Name() : QString();
}

} // namespace

// Compares each registered framework class with its row, going from newest to oldest. The walk
// alone cannot notice a class that never registered, so a second loop looks for the known classes
// by descriptor address.
TEST(Registration, FrameworkRowsRunInTableOrder)
{
    const std::vector<const ClassDesc *> aFramework = FrameworkRows();
    // Starts above the highest row number, so the first class passes whichever row it has.
    int iPrevious = int(std::size(s_aRows)) + 1;
    for (const ClassDesc *pClass : aFramework)
    {
        const Row *pRow = RowOf(pClass->Name());
        // FrameworkRows() keeps only names that have a row, so this should hold; it stops the test
        // before pRow is dereferenced if that ever changes.
        ASSERT_NE(pRow, nullptr);
        SCOPED_TRACE(pRow->m_pName);
        // The walk runs newest first, so the numbers must fall. PointLight (52) followed by XLight
        // (39) and Light (38) passes although numbers are skipped; Light before XLight would fail.
        EXPECT_LT(pRow->m_iNumber, iPrevious) << "registered out of order";
        iPrevious = pRow->m_iNumber;
        EXPECT_EQ(pClass->DisplayName(), QString::fromUtf8(pRow->m_pDisplayName));
        // Parents are looked up by address: a parent may be registered after its child.
        EXPECT_EQ(NameOf(pClass->Parent(0)), QString::fromUtf8(pRow->m_pParent));
        // A class with one parent is expected to give null for Parent(1), which NameOf() turns
        // into the empty string of the row.
        EXPECT_EQ(NameOf(pClass->Parent(1)), QString::fromUtf8(pRow->m_pSecondParent));
        EXPECT_EQ(pClass->Version(), 0);
        EXPECT_EQ(pClass->FileVersion(), pRow->m_iFileVersion);
    }

    // The rows whose classes exist are all there; later rows arrive with their classes.
    for (const ClassDesc *pClass :
         {Image::StaticClass(), MeshRenderer::StaticClass(), TangentGenerator::StaticClass(), MeshFreezer::StaticClass(), MeshSelector::StaticClass(),
          VertexDataProvider::StaticClass(), SurfaceSmoother::StaticClass(), Operation::StaticClass(), Importer::StaticClass(), Exporter::StaticClass(),
          PaintLayerImporter::StaticClass(), PaintLayerExporter::StaticClass(), Kernel::StaticClass(),
          TextureUnprojector::StaticClass(), Node::StaticClass(), Selector::StaticClass(), Stream::StaticClass(),
          XStream::StaticClass(), GroupNode::StaticClass(), XGroupNode::StaticClass(), Transformation::StaticClass(),
          XTransformation::StaticClass(), TransformationPalette::StaticClass(), TreeNode::StaticClass(),
          UnitTest::StaticClass(), TrayAccessor::StaticClass(), FileEventNotifier::StaticClass(), KeyboardEventNotifier::StaticClass(),
          Camera::StaticClass(), XCamera::StaticClass(), Light::StaticClass(), XLight::StaticClass(),
          DirectionalLight::StaticClass(), IBLLight::StaticClass(), PointLight::StaticClass(),
          SelectionSet::StaticClass(), Scene::StaticClass(), XScene::StaticClass(), EnvironmentMap::StaticClass(),
          RenderTarget::StaticClass(), TextureMixer::StaticClass(), Texture::StaticClass(), TexturePool::StaticClass(),
          ImageFilter::StaticClass(), Action::StaticClass(), BrushOperation::StaticClass()})
        EXPECT_NE(std::find(aFramework.begin(), aFramework.end(), pClass), aFramework.end()) << pClass->Name().toStdString();
    if (aFramework.size() == std::size(s_aRows))
    {
        EXPECT_EQ(aFramework.front()->Name(), QStringLiteral("TransferDetailOperation"));
        EXPECT_EQ(aFramework.back()->Name(), QStringLiteral("Image"));
    }
}

// These four classes register straight after the newest framework row, so they stand directly in
// front of it in the walk. Their parents form a chain: PickerLS, LineSelector, Octree's Selector
// and then kalvex::Selector, with FrustumSelector branching off at Octree's Selector.
TEST(Registration, SelectorsAndThePickHitListFollowTheNumberedRows)
{
    // Newest first, right before the numbered rows: name, class, registered parent.
    const struct
    {
        // Registered without a scope, so "Selector" here means Octree's class and not the
        // framework row "kalvex::Selector". It serves as both the name and the display name.
        const char *m_pName;
        const ClassDesc *m_pClass;
        const ClassDesc *m_pParent;
    } aClasses[] = {
        {"PickerLS", PickerLS::StaticClass(), Octree::LineSelector::StaticClass()},
        {"FrustumSelector", Octree::FrustumSelector::StaticClass(), Octree::Selector::StaticClass()},
        {"LineSelector", Octree::LineSelector::StaticClass(), Octree::Selector::StaticClass()},
        {"Selector", Octree::Selector::StaticClass(), Selector::StaticClass()},
    };
    const std::vector<const ClassDesc *> aWalk = Walk();
    // FrameworkRows() returns a vector of its own, and iterators of two vectors must not be mixed.
    // Its newest class is therefore looked up again in aWalk by address.
    const auto itRows = std::find(aWalk.begin(), aWalk.end(), FrameworkRows().front());
    // At least four classes must stand before the rows; otherwise the subtraction that follows
    // would step in front of begin().
    ASSERT_GE(itRows - aWalk.begin(), std::ptrdiff_t(std::size(aClasses)));
    // Steps back to where PickerLS should be. If the rows start at index 6, the loop checks
    // indexes 2, 3, 4 and 5, so a class registered in between shifts the comparison and fails it.
    auto itClass = itRows - std::ptrdiff_t(std::size(aClasses));
    for (const auto &cCase : aClasses)
    {
        SCOPED_TRACE(cCase.m_pName);
        // The iterator moves on even when the comparison fails, so one wrong class does not push
        // the following ones out of step.
        EXPECT_EQ(*itClass++, cCase.m_pClass);
        EXPECT_EQ(cCase.m_pClass->Name(), QString::fromUtf8(cCase.m_pName));
        EXPECT_EQ(cCase.m_pClass->DisplayName(), QString::fromUtf8(cCase.m_pName));
        EXPECT_EQ(cCase.m_pClass->Parent(0), cCase.m_pParent);
        EXPECT_EQ(cCase.m_pClass->Parent(1), nullptr);
        EXPECT_EQ(cCase.m_pClass->Version(), 0);
        EXPECT_EQ(cCase.m_pClass->FileVersion(), 0);
        std::unique_ptr<Node> pCreated(cCase.m_pClass->CreateInstances(1));
        ASSERT_NE(pCreated, nullptr);
        // Proves that the factory builds this very class and does not fall back on a parent's
        // factory.
        EXPECT_EQ(pCreated->RuntimeClass(), cCase.m_pClass);
        EXPECT_TRUE(pCreated->IsKindOf(Selector::StaticClass()));
    }
    // A look-up by the name with the scope finds the exported base.
    EXPECT_EQ(ClassDesc::ByName(QStringLiteral("kalvex::Selector")), Selector::StaticClass());
}

// Covers three ways of getting from a name or base class to an implementation: look-up by
// registered name, the factory held by a descriptor, and the choice of a preferred descendant. The
// last two can differ: GroupNode's factory makes a plain GroupNode, while its preferred descendant
// is XTransformation.
TEST(Registration, NamesFactoriesAndPreferredImplementations)
{
    // The scope is part of the key. Without it nothing matches, and the look-up answers null
    // instead of guessing a scope.
    EXPECT_EQ(ClassDesc::ByName(QStringLiteral("Operation")), nullptr);
    EXPECT_EQ(ClassDesc::ByName(QStringLiteral("kalvex::Operation")), Operation::StaticClass());
    // The template file is named without the scope: kalvex::Operation leads to Operation.xml.
    EXPECT_EQ(Operation::StaticClass()->ClassTemplate()->FileName(), QStringLiteral("Templates/Operation.xml"));

    // Node is the root and its factory yields null, so code that creates objects from an arbitrary
    // descriptor has to be ready for a null result.
    const ClassDesc *pNode = Node::StaticClass();
    EXPECT_EQ(pNode->Parent(0), nullptr);
    EXPECT_EQ(pNode->CreateInstances(1), nullptr);
    EXPECT_EQ(pNode->FileVersion(), 2);

    // The public bases' factories create the framework's concrete classes.
    struct Factory
    {
        const ClassDesc *m_pClass;
        // The class the new object must report. It differs from m_pClass where a public base
        // builds its X class, as Scene does with XScene. GroupNode builds itself although
        // XGroupNode derives from it.
        const ClassDesc *m_pCreated;
    };
    for (const Factory &cCase : {Factory{Transformation::StaticClass(), XTransformation::StaticClass()},
                                 Factory{XTransformation::StaticClass(), XTransformation::StaticClass()},
                                 Factory{Stream::StaticClass(), XStream::StaticClass()},
                                 Factory{GroupNode::StaticClass(), GroupNode::StaticClass()},
                                 Factory{XGroupNode::StaticClass(), XGroupNode::StaticClass()},
                                 Factory{TransformationPalette::StaticClass(), TransformationPalette::StaticClass()},
                                 Factory{MeshRenderer::StaticClass(), MeshRenderer::StaticClass()},
                                 Factory{Image::StaticClass(), Image::StaticClass()},
                                 Factory{TextureUnprojector::StaticClass(), TextureUnprojector::StaticClass()},
                                 Factory{Scene::StaticClass(), XScene::StaticClass()},
                                 Factory{XScene::StaticClass(), XScene::StaticClass()},
                                 Factory{Camera::StaticClass(), XCamera::StaticClass()},
                                 Factory{Light::StaticClass(), XLight::StaticClass()}})
    {
        // The caller owns the created node, and the smart pointer deletes it through the Node base
        // at the end of each round.
        std::unique_ptr<Node> pCreated(cCase.m_pClass->CreateInstances(1));
        ASSERT_NE(pCreated, nullptr) << cCase.m_pClass->Name().toStdString();
        EXPECT_EQ(pCreated->RuntimeClass(), cCase.m_pCreated) << cCase.m_pClass->Name().toStdString();
    }
    // Checks the C++ type as well as the descriptor. The temporary owner lives until the
    // comparison is done and then deletes the node, so the cast pointer may be tested here but
    // must not be kept.
    EXPECT_NE(dynamic_cast<XTransformation *>(std::unique_ptr<Node>(Transformation::CreateInstances(1)).get()), nullptr);

    // With every framework priority 0 the descendant registered last wins.
    EXPECT_EQ(Kernel()->PreferredDescendant(GroupNode::StaticClass()), XTransformation::StaticClass());
    // Stream is row 64 and XStream row 65, so XStream is the later one and wins. For GroupNode the
    // winner is XTransformation (69), ahead of Transformation (68), XGroupNode (67) and the older
    // light and camera classes.
    EXPECT_EQ(Kernel()->PreferredDescendant(Stream::StaticClass()), XStream::StaticClass());
    // No row names MeshRenderer as its parent, so the class itself is the answer.
    EXPECT_EQ(Kernel()->PreferredDescendant(MeshRenderer::StaticClass()), MeshRenderer::StaticClass());
    EXPECT_EQ(Kernel()->PreferredDescendant(Transformation::StaticClass()), XTransformation::StaticClass());
}

// Reads the class table from the raw bytes, not through XStream, so a change of the file layout
// shows even if writing and reading change together. Nothing is stored between Open and Close: the
// table is written for an empty stream too, and it lists the whole registry, test classes
// included.
TEST(Registration, WrittenClassTableFollowsTheWalk)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("classes.kvx"));
    {
        XStream cStream;
        cStream.Open(sFile, true);
        // The file is read back only after Close() has succeeded and the stream has been
        // destroyed.
        ASSERT_TRUE(cStream.Close());
    }
    const QByteArray aBytes = test::LoadBytes(sFile);
    // Offset at which the class count is expected. After the count comes one entry per class: name
    // length, name bytes, file version. The entry for Node takes 4 + 4 + 4 = 12 bytes, holding the
    // length 4, the four letters and the version 2.
    qsizetype iAt = 268;
    auto Int = [&] {
        int32_t iValue = 0;
        // In a file that is too short this leaves the value 0 and reads nothing past the end. The
        // position advances all the same, so the mismatch shows up as a failed comparison. The
        // bytes are copied in the host's byte order, with no alignment needed.
        if (iAt + 4 <= aBytes.size())
            std::memcpy(&iValue, aBytes.constData() + iAt, 4);
        iAt += 4;
        return iValue;
    };
    const int iCount = Int();
    const std::vector<const ClassDesc *> aWalk = Walk();
    // Has to end the test on a mismatch: the loop takes one entry for each walked class, so with a
    // different count it would miss entries or read beyond the table.
    ASSERT_EQ(iCount, int(aWalk.size()));
    for (const ClassDesc *pClass : aWalk)
    {
        // The length counts bytes of UTF-8, not characters, so adding it to iAt lands exactly on
        // the file version.
        const int iLength = Int();
        EXPECT_EQ(QString::fromUtf8(aBytes.mid(iAt, iLength)), pClass->Name());
        iAt += iLength;
        // Int() also moves iAt to the next entry, so it must run exactly once here; the macro
        // evaluates its argument once.
        EXPECT_EQ(Int(), pClass->FileVersion()) << pClass->Name().toStdString();
    }
}

// Builds nothing itself but looks at objects that loading the library has left behind. They are
// shared by the whole process, so a test that runs earlier and leaves one of them changed would
// make these checks fail.
TEST(Registration, LoadTimeObjectsExistInTheirOrder)
{
    // Static stores join the memory-block list when they are built; the list runs newest first.
    std::vector<QString> aBlocks;
    for (const Block *pBlock = Block::Head(); pBlock; pBlock = pBlock->Next())
        aBlocks.push_back(QString::fromLatin1(pBlock->Name()));
    // Gives the distance from the newest block, or the size of the list if the name is absent. For
    // a name that occurs twice, the newer block counts.
    auto Position = [&](const char *pName) {
        return std::find(aBlocks.begin(), aBlocks.end(), QString::fromLatin1(pName)) - aBlocks.begin();
    };
    // A smaller position means built later. Read from oldest to newest, the order is plugin store,
    // glcheck_errormessages, timer stat, deferredevents.
    EXPECT_LT(Position("deferredevents"), Position("timer stat"));
    EXPECT_LT(Position("timer stat"), Position("glcheck_errormessages"));
    EXPECT_LT(Position("glcheck_errormessages"), Position("plugin store"));
    // Also proves that all four blocks exist. A missing "plugin store" would get the position
    // size(), and the comparison before this one would still pass; with this bound, the smaller
    // positions must be real ones too.
    EXPECT_LT(Position("plugin store"), std::ptrdiff_t(aBlocks.size()));

    // The stroke smoothing library was initialised while the library loaded: by the stroke
    // smoother as it was built, then once more by its own row.
    const orvt::Drawpane::DrawpaneController &cDrawpane = orvt::Drawpane::DrawpaneController::theOne();
    // An exact count, so one more initialisation anywhere earlier in the process fails the test as
    // surely as a missing one.
    EXPECT_EQ(cDrawpane.InitializeCount(), 2);
    EXPECT_EQ(cDrawpane.Language(), QStringLiteral("English"));
    EXPECT_EQ(cDrawpane.Second(), QString());
    EXPECT_EQ(cDrawpane.Third(), QString());

    // The out-of-memory error exists with its code and text from load time on, before any
    // allocation has failed.
    EXPECT_EQ(Error::s_cBadAlloc.Code(), Error::ecOutOfMemory);
    EXPECT_EQ(Error::s_cBadAlloc.Message(), QStringLiteral("Not enough memory"));

    // The casts to the common base give the braced list a single element type, which the loop
    // needs.
    for (const Attribute *pShared : {static_cast<const Attribute *>(&detail::s_eCameraShutdown),
                                     static_cast<const Attribute *>(&detail::s_pPropertiesSelection),
                                     static_cast<const Attribute *>(&detail::s_eAttributeEditorChanged)})
    {
        // These attributes belong to no node and carry no name, so code that receives one must not
        // count on Owner() being set.
        EXPECT_EQ(pShared->Owner(), nullptr);
        EXPECT_EQ(pShared->Name(), QString());
    }
    // The idle state after loading: nothing selected, no progress bar attached and no cancel
    // request pending.
    EXPECT_EQ(detail::s_pPropertiesSelection.PointerValue(), nullptr);
    EXPECT_TRUE(detail::s_cProgressState.m_pBar.isNull());
    EXPECT_FALSE(detail::s_cProgressState.m_bCancelRequested);

    // Compared by code point, so the result does not depend on the encoding of the source file.
    EXPECT_EQ(detail::s_aTranslatorCharacters[0], QChar(0x30CE));
    EXPECT_EQ(detail::s_aTranslatorCharacters[1], QChar(0x30FD));
    EXPECT_EQ(detail::s_sTreeWidgetItemMimeType, QStringLiteral("application/x-treewidgetitem"));
    EXPECT_EQ(detail::s_sWhatsThisFolder, QStringLiteral("help/whatsthis"));
    // The fourth value is alpha. It takes part in the comparison, so a translucent colour with the
    // same red, green and blue would fail.
    EXPECT_EQ(detail::s_cTreeWidgetColor, QColor(131, 163, 176, 255));
    EXPECT_EQ(detail::s_sTrayItemMimeType, QStringLiteral("application/x-trayitem"));
    // List equality covers length, order and spelling, so adding, moving or renaming a kind fails
    // here.
    EXPECT_EQ(QStringList(std::begin(detail::s_aTrayItemKinds), std::end(detail::s_aTrayItemKinds)),
              (QStringList{"Stamp", "Stencil", "Material Preset", "Lighting Preset", "Camera Bookmark", "Tool", "Falloff"}));
    EXPECT_EQ(detail::s_sThumbnailFolder, QStringLiteral(".thumbs"));
    EXPECT_EQ(detail::s_aDarkStyleColors[0], QColor(100, 100, 100, 255));
    EXPECT_EQ(detail::s_aDarkStyleColors[1], QColor(130, 130, 130, 255));
    EXPECT_EQ(detail::s_sBenchmarkScriptName, QStringLiteral("benchmark"));
}
