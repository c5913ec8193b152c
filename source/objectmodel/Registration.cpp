// Everything the framework builds while the library loads, in one table order: C++ orders
// static initialisation only within one file, and the order of class registration is
// observable (name look-ups, ties between implementations, the class table of files).
// A new framework class adds its row here, at its place; rows are numbered by their place
// in the full table, so later classes know where to go.
#include "Action.h"
#include "BrushMask.h"
#include "BrushOperation.h"
#include "BrushStamp.h"
#include "BrushStencil.h"
#include "Drawpane/DrawpaneController.h"
#include "interaction/StrokeSmoother.h"
#include "brush/Stamp.h"
#include "EnvironmentMap.h"
#include "Error.h"
#include "Exporter.h"
#include "FileEventNotifier.h"
#include "FrustumSelector.h"
#include "Geometry.h"
#include "GroupNode.h"
#include "Image.h"
#include "ImageFilter.h"
#include "ImagePlaneInterface.h"
#include "Importer.h"
#include "Kernel.h"
#include "KeyboardEventNotifier.h"
#include "Latticer.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "LayerMeshData.h"
#include "Camera.h"
#include "DeleteGeometryOperation.h"
#include "Light.h"
#include "Material.h"
#include "Mesh.h"
#include "NURBSCurve.h"
#include "MeshFreezer.h"
#include "MeshRenderer.h"
#include "MeshSelector.h"
#include "Node.h"
#include "Operation.h"
#include "PaintLayerExporter.h"
#include "PaintLayerImporter.h"
#include "RenderTarget.h"
#include "ReplaceGeometryOperation.h"
#include "Picker.h"
#include "PickerLS.h"
#include "Plugin.h"
#include "Preferences.h"
#include "Scene.h"
#include "ScreenSpacePicker.h"
#include "ViewPort.h"
#include "ViewPortFilter.h"
#include "Selector.h"
#include "ShaderProgram.h"
#include "Stream.h"
#include "SurfaceSmoother.h"
#include "TangentGenerator.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "TextureUnprojector.h"
#include "TransferDetailOperation.h"
#include "Timer.h"
#include "Transformation.h"
#include "TransformationPalette.h"
#include "TrayAccessor.h"
#include "TreeNode.h"
#include "UnitTest.h"
#include "VertexDataProvider.h"
#include "app/Interactivity.h"
#include "app/StencilKernelLink.h"
#include "app/SystemInformation.h"
#include "objectmodel/LoadTimeObjects.h"
#include "app/ProgressState.h"
#include "app/SceneModifiedLink.h"
#include "app/XKernel.h"
#include "foundation/TransformationHooks.h"
#include "interaction/DragToolDrawing.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "interaction/UndoSteps.h"
#include "foundation/XGroupNode.h"
#include "foundation/XTransformation.h"
#include "AttributeCombobox.h"
#include "AttributeEventbox.h"
#include "AttributePointerbox.h"
#include "AttributeEditbox.h"
#include "gui/widgets/BookmarkTrays.h"
#include "gui/widgets/MTray.h"
#include "objectmodel/AttributeEditorHook.h"
#include "brush/Operations/LayerManager.h"
#include "brush/Operations/NormalUpdater.h"
#include "mesh/GlobalCollection.h"
#include "brush/Operations/UndoRecordHooksInstall.h"
#include "brush/Operations/XDeleteGeometryOperation.h"
#include "brush/Operations/XReplaceGeometryOperation.h"
#include "objectmodel/DeferredEvents.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/LoadedLinkRules.h"
#include "render/GLStateRules.h"
#include "mesh/XMesh.h"
#include "mesh/XLayer.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/LayerLinkCheck.h"
#include "mesh/XLayerContainer.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"
#include "render/ImagePlane.h"
#include "render/ProjectionPlane.h"
#include "render/Stencil.h"
#include "render/XLight.h"
#include "render/DirectionalLight.h"
#include "render/IBLLight.h"
#include "render/PointLight.h"
#include "render/SceneView.h"
#include "render/SceneViewDrawHooks.h"
#include "scene/SceneCreationHooks.h"
#include "scene/SceneFileHooks.h"
#include "scene/SelectionSet.h"
#include "scene/XRef.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/LevelLinkCheck.h"
#include "subdivision/QuadIndexTables.h"
#include "subdivision/XSubdivisionLevel.h"
#include "objectmodel/XStream.h"

namespace kalvex {

// Before #2: the seams through which the lower folders reach higher ones, installed before
// anything can use them: the desktop side of the message route, the file-reference node of the
// kernel, the generic attribute editor, the script recording and the redraw of the active
// camera seen by transformations, the active light's symbol in the 3D view, and the scene's
// dirty flag that undo steps set.
namespace {
// Handed to SetXRefFactory below as a plain function address, so the kernel's side can obtain a
// file reference without including scene/XRef.h. Each call makes a new heap object and keeps no
// pointer to it here; whoever calls the factory is the only one who knows about the result.
XRef *NewKernelXRef()
{
    return new XRef();
}
// The generic editor is built from the attribute itself: the widget gets its address, not a copy,
// so edits can reach the original. The reference parameter means the factory cannot be called
// without an attribute, although the widget's constructor takes a pointer.
AttributeWidget *NewAttributeEditbox(QWidget *pParent, int iWidth, Attribute &cAttribute)
{
    return new AttributeEditbox(pParent, iWidth, &cAttribute);
}
// Serves gates only, though its signature accepts an attribute of whatever kind. The downcast uses
// the pointer form of dynamic_cast, which gives null instead of throwing when the attribute is not
// an EventGate, and that null would go straight into the widget. The choice of the right factory
// must therefore be made before this call.
AttributeWidget *NewAttributeEventbox(QWidget *pParent, int iWidth, Attribute &cAttribute)
{
    return new AttributeEventbox(pParent, iWidth, dynamic_cast<EventGate *>(&cAttribute));
}
// Same pattern as for gates: the attribute has to be an AttributeEnumeration, otherwise the cast
// gives null and the widget is created with no attribute to show.
AttributeWidget *NewAttributeCombobox(QWidget *pParent, int iWidth, Attribute &cAttribute)
{
    return new AttributeCombobox(pParent, iWidth, dynamic_cast<AttributeEnumeration *>(&cAttribute));
}
// Takes one argument more than the other three factories: the class descriptor, passed on
// unchanged to the widget. That is why pointer attributes have a function type of their own. No
// cast is needed here, because the widget accepts the plain attribute.
AttributeWidget *NewAttributePointerbox(QWidget *pParent, int iWidth, Attribute &cAttribute, const ClassDesc *pClass)
{
    return new AttributePointerbox(pParent, iWidth, &cAttribute, pClass);
}
// The lambda is called on the spot, so all hooks are set while the library loads, as the first
// dynamic initialiser written in this file. The flag exists only to give that call a place at
// namespace scope. Nothing in the body may use an object defined further down, such as the kernel
// after #16 or a class descriptor, since those are not constructed yet; storing addresses of
// functions is fine.
[[maybe_unused]] const bool s_bSeamsInstalled = [] {
    detail::InstallDesktopInteractivity();
    detail::SetXRefFactory(&NewKernelXRef);
    // Four setters for four kinds of attribute. The generic, gate and enumeration factories share
    // the same parameter and return types, so the types do not reveal a swapped pair; the effect
    // would be a failed downcast and a widget holding null. Keep each factory beside its own
    // setter when adding a kind.
    detail::SetGenericAttributeEditor(&NewAttributeEditbox);
    detail::SetGateAttributeEditor(&NewAttributeEventbox);
    detail::SetEnumerationAttributeEditor(&NewAttributeCombobox);
    detail::SetPointerAttributeEditor(&NewAttributePointerbox);
    // Only the address is stored. Whether a script is being recorded is found out each time the
    // hook is called, so a recording that starts or stops long after loading is seen correctly.
    detail::s_cTransformationHooks.m_pIsCommandRecording = &detail::IsCommandRecording;
    detail::InstallSceneIdentityResolvers();
    // The kernel's way to the active camera's stencil ("stenciltouse").
    detail::InstallStencilKernelLink();
    // Stored, not called: no row of the class table has run yet, so nothing could be redrawn at
    // this moment. The camera is looked up when a transformation uses the hook.
    detail::s_cTransformationHooks.m_pRedrawActiveCamera = &detail::RedrawCurrentSceneCamera;
    detail::InstallUndoRecordHooks();
    // These two hooks let the 3D view in render draw things that belong to other folders. The
    // light's symbol comes from the detail namespace, the overlays from the drag tools in the GUI
    // namespace, and the view itself needs to include neither of them.
    detail::s_cSceneViewDrawHooks.m_pRenderLight = &detail::RenderLightSymbol;
    detail::s_cSceneViewDrawHooks.m_pDrawOverlays = &GUI::DrawDragTools;
    // The lambda captures nothing, which is what allows it to be stored as a plain function
    // pointer. It asks for the current view on every call and keeps none, so it follows the user
    // to another view and copes with there being no view at all.
    detail::s_cSceneFileHooks.m_pSerializeViewSettings = [](Stream &cStream) {
        SceneView *pView = SceneView::Current();
        if (pView)
            pView->Serialize(cStream);
        // The answer tells the caller whether view settings were written. Without a current view
        // the stream is left exactly as it was and the result is false; a caller that ignored this
        // could later expect settings at a place where none were stored.
        return pView != nullptr;
    };
    // Reads the current view's picture into the caller's store and reports its size through the
    // two references. The order matters: find the view, finish a frame, read the pixels, then take
    // the size from that same view.
    detail::s_cSceneFileHooks.m_pReadViewPixels = [](Store<unsigned int> &aPixels, int &outWidth, int &outHeight) {
        SceneView *pView = SceneView::Current();
        // With no current view the function leaves before touching its outputs, so the pixel
        // store, the width and the height keep whatever the caller had in them. They may be used
        // only when the result is true.
        if (!pView)
            return false;
        // A frame finished now: while a script plays, or before the view was first shown, no
        // paint may have come since the scene changed, and the buffers would hold an old or
        // empty picture.
        pView->grabFramebuffer();
        // The image that grabFramebuffer returns is dropped on purpose; the call is made for the
        // painting it causes. The pixels are then read through the view's own method, which has to
        // come second, or it would read the buffers from before that paint.
        pView->ReadPixels(aPixels);
        // The size is taken after the frame and from the same view, so it belongs to the pixels
        // just read. Taking it from another view, or from an earlier moment, could describe a
        // picture of different dimensions.
        outWidth = pView->ViewportWidth();
        outHeight = pView->ViewportHeight();
        return true;
    };
    // A pair of pointers for one thing: the first gives the scene file code the bookmarks held by
    // the user interface, the second lets it add one. A replacement for the bookmark trays has to
    // set both, so that the two keep working on the same collection.
    detail::s_cSceneFileHooks.m_pSceneBookmarks = &GUI::SceneBookmarks;
    detail::s_cSceneFileHooks.m_pAddBookmark = &GUI::AddSceneBookmark;
    detail::SetSceneModifiedHook(&detail::SetCurrentSceneDirty);
    // The last hook runs in the opposite direction to a scene's contents: creating a scene can
    // clear its items from the trays without the scene folder including the tray widget. As with
    // the others, the address is enough and no tray exists or is needed yet.
    detail::s_cSceneCreationHooks.m_pRemoveSceneTrayItems = &GUI::MTray::RemoveSceneItems;
    // The value carries no information. The lambda must return something to initialise the flag,
    // and it returns true whatever the installers above did.
    return true;
}();
} // namespace

// #1
ClassDesc Image::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Image"), QStringLiteral("Image"),
                            &Image::CreateInstances, 0, 0);
// #2
ClassDesc MeshRenderer::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("MeshRenderer"),
                                   QStringLiteral("Mesh Renderer"), &MeshRenderer::CreateInstances, 0, 0);
// #3
ClassDesc TangentGenerator::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TangentGenerator"),
                                       QStringLiteral("Tangent Generator"), &TangentGenerator::CreateInstances, 0, 0);
// #4
ClassDesc MeshFreezer::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("MeshFreezer"),
                                  QStringLiteral("MeshFreezer"), &MeshFreezer::CreateInstances, 0, 0);
// #5
ClassDesc MeshSelector::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("MeshSelector"),
                                   QStringLiteral("MeshSelector"), &MeshSelector::CreateInstances, 0, 0);
// #6
ClassDesc VertexDataProvider::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(),
                                         QStringLiteral("VertexDataProvider"), QStringLiteral("VertexDataProvider"),
                                         &VertexDataProvider::CreateInstances, 0, 0);
// #7
ClassDesc Latticer::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("Latticer"),
                               QStringLiteral("Latticer"), &Latticer::CreateInstances, 0, 0);
// #8
ClassDesc SurfaceSmoother::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("SurfaceSmoother"),
                                      QStringLiteral("Surface Smoother"), &SurfaceSmoother::CreateInstances, 0, 0);
// #9
ClassDesc Mesh::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("Mesh"), QStringLiteral("Mesh"),
                           &Mesh::CreateInstances, 0, 0);
} // namespace kalvex
// #10: the concrete mesh lives in the global namespace; its registered parent is the node.
kalvex::ClassDesc XMesh::s_cMyClass(kalvex::Node::StaticClass(), kalvex::Node::StaticClass(), QStringLiteral("XMesh"),
                                    QStringLiteral("Mesh"), &XMesh::CreateInstances, 0, 4);
// After #10: mesh destruction is logged until a benchmark run switches it off; the face
// enumerations' work list.
bool XMesh::s_bDetailedLogging = true;
// Defined with its full name because the kalvex namespace is closed at this point for the global
// XMesh. It is one list for the whole process, so two enumerations running at the same time would
// write into the same storage; code that uses it has to be finished with it before another user
// begins.
kalvex::Store<kalvex::detail::CollectedItem> kalvex::detail::s_aGlobalCollection("mesh global collection");
namespace kalvex {
// #11
ClassDesc Operation::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("kalvex::Operation"),
                                QStringLiteral("Operation"), &Operation::CreateInstances, 0, 0);
// #12
ClassDesc Importer::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("kalvex::Importer"),
                               QStringLiteral("Importer"), &Importer::CreateInstances, 0, 0);
// #13
ClassDesc Exporter::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("kalvex::Exporter"),
                               QStringLiteral("Exporter"), &Exporter::CreateInstances, 0, 0);
// #14
ClassDesc PaintLayerImporter::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("PaintLayerImporter"),
                                         QStringLiteral("Paint Layer Importer"), &PaintLayerImporter::CreateInstances, 0, 0);
// #15
ClassDesc PaintLayerExporter::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("PaintLayerExporter"),
                                         QStringLiteral("Paint Layer Exporter"), &PaintLayerExporter::CreateInstances, 0, 0);
// #16, and right after it the one kernel: from here on Kernel() returns a built object.
ClassDesc Kernel::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Kernel"), QStringLiteral("Kernel"),
                             &Kernel::CreateInstances, 0, 0);
// A static object, built at this point of the load and not on first use. Its constructor can rely
// on what stands above, rows #1 to #16 and the hooks, but not on what is defined below: the
// plug-in store, the menu identifiers after #32 and the Node descriptor at #45 come later. As it
// was not created with new, it must not be deleted.
XKernel detail::s_cKernel;
// After #16: the plug-in records, the menu entries that plug-ins request, and the gate that
// every camera connects its "shutdown" gate to.
Store<Plugin> Plugin::s_aPlugins("plugin store");
// The process-wide system information; it reads nothing until its first report.
detail::SystemInformation detail::SystemInformation::s_cProcessWide;
// Holds requests for the main menus and is separate from s_aCustomLayerMenuItems after #78, which
// serves the context menus of the layer panels. The two stores have different element types, so an
// entry cannot land in the wrong one unnoticed.
Store<CustomMenuItem> detail::s_aCustomMenuItems("");
// This gate belongs to no node: the first argument, the owner, is null. Compare a member gate such
// as m_eClear of OperationBuffer, which passes this and its name. It stands before the camera rows
// #23 and #24, so it already exists when a camera built from there on connects to it.
EventGate detail::s_eCameraShutdown(nullptr, QString());
// #17
ClassDesc SubdivisionLevel::s_cMyClass(Mesh::StaticClass(), Mesh::StaticClass(), QStringLiteral("SubdivisionLevel"),
                                       QStringLiteral("Subdivision Level"), &SubdivisionLevel::CreateInstances, 0, 0);
} // namespace kalvex
// #18: the concrete level lives in the global namespace.
kalvex::ClassDesc XSubdivisionLevel::s_cMyClass(XMesh::StaticClass(), kalvex::SubdivisionLevel::StaticClass(),
                                                QStringLiteral("XSubdivisionLevel"), QStringLiteral("Subdivision Level"),
                                                &XSubdivisionLevel::CreateInstances, 0, 0);
namespace kalvex {
// After #18: the caches behind the static quad index tables of subdivision levels.
detail::QuadTableList<detail::QuadIndexTable> detail::s_aQuadIndexTables("quadindextables");
// This cache and the next share the element type QuadEntryTable, while the forward cache above
// holds QuadIndexTable. Mixing up the forward and inverted lists fails to compile; mixing up the
// inverted and the vertex index lists does not, so check the name when passing one of them on.
detail::QuadTableList<detail::QuadEntryTable> detail::s_aInvertedQuadIndexTables("invertedquadindextables");
// The third cache is a separate object with its own label, so filling or clearing it leaves the
// other two alone. All three are built at load, after the level classes are registered and before
// the library can be used by ordinary code.
detail::QuadTableList<detail::QuadEntryTable> detail::s_aQuadVertexIndexTables("quadvertexinextables");
} // namespace kalvex
// #19: the stamp-image node lives in the global namespace.
kalvex::ClassDesc Stamp::s_cMyClass(kalvex::Node::StaticClass(), kalvex::Node::StaticClass(), QStringLiteral("Stamp"),
                                    QStringLiteral("Stamp"), &Stamp::CreateInstances, 0, 0);
namespace kalvex {
// #20, #21, #22
ClassDesc BrushMask::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("kalvex::BrushMask"),
                                QStringLiteral("Brush Mask"), &BrushMask::CreateInstances, 0, 0);
// A row to copy for a derived class: two parent descriptors, the registered name, a readable
// label, the function that creates instances, then two numbers. The registered name carries its
// scope here, while the image node of #19 is plainly Stamp. Look-ups and files go by this string,
// so renaming the C++ class must leave it alone.
ClassDesc BrushStamp::s_cMyClass(BrushMask::StaticClass(), BrushMask::StaticClass(), QStringLiteral("kalvex::BrushStamp"),
                                 QStringLiteral("Brush Stamp"), &BrushStamp::CreateInstances, 0, 0);
// Registered beside BrushStamp, not below it: both have BrushMask as parent. The scope in the name
// keeps it apart from the Stencil class of #27, which is a different branch under TreeNode.
ClassDesc BrushStencil::s_cMyClass(BrushMask::StaticClass(), BrushMask::StaticClass(), QStringLiteral("kalvex::BrushStencil"),
                                   QStringLiteral("Brush Stencil"), &BrushStencil::CreateInstances, 0, 0);
// #23, #24
ClassDesc Camera::s_cMyClass(GroupNode::StaticClass(), GroupNode::StaticClass(), QStringLiteral("Camera"), QStringLiteral("Camera"),
                             &Camera::CreateInstances, 0, 0);
// Shares the label Camera with its base, so a label does not identify a class; the registered
// names Camera and XCamera do. The same holds for other pairs in this table, for example Light and
// XLight or Scene and XScene.
ClassDesc XCamera::s_cMyClass(Camera::StaticClass(), Camera::StaticClass(), QStringLiteral("XCamera"), QStringLiteral("Camera"),
                              &XCamera::CreateInstances, 0, 0);
// #25, and right after it the one image-plane interface that the viewport hands out.
ClassDesc ImagePlaneInterface::s_cMyClass(Stencil::StaticClass(), Stencil::StaticClass(),
                                          QStringLiteral("ImagePlaneInterface"), QStringLiteral("Image Plane Interface"),
                                          &ImagePlaneInterface::CreateInstances, 0, 0);
// Built directly after its own row, so its class descriptor is ready when the constructor runs.
// The descriptor of its parent, Stencil, comes two rows later and is not ready, which the
// constructor has to tolerate. It is a static object: others may hold its address but must not
// delete it.
ImagePlaneInterface detail::s_cActiveImagePlane;
// #26, #27 (the registered parent of #25 and #26), #28
ClassDesc ImagePlane::s_cMyClass(Stencil::StaticClass(), Stencil::StaticClass(), QStringLiteral("ImagePlane"),
                                 QStringLiteral("Image Plane"), &ImagePlane::CreateInstances, 0, 0);
// A parent need not come before its children. Stencil is built after ImagePlaneInterface and
// ImagePlane, which name it as parent, and its own parent TreeNode follows only at #71. While a
// row runs, the parent pointer can therefore refer to a descriptor that is not constructed yet, so
// its address may be kept but its contents must not be read.
ClassDesc Stencil::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("Stencil"),
                              QStringLiteral("Stencil"), &Stencil::CreateInstances, 0, 0);
// One of the two rows whose parent arguments differ: XLayer first, Stencil second. The other is
// XSubdivisionLevel, with XMesh first and SubdivisionLevel second. Both arguments have the same
// type, so exchanging them would compile and quietly change where the class is placed. Here the
// two parents also straddle the row: Stencil is already built, XLayer follows at #36.
ClassDesc ProjectionPlane::s_cMyClass(XLayer::StaticClass(), Stencil::StaticClass(), QStringLiteral("ProjectionPlane"),
                                      QStringLiteral("Projection Plane"), &ProjectionPlane::CreateInstances, 0, 0);
// #29
ClassDesc DirectionalLight::s_cMyClass(XLight::StaticClass(), XLight::StaticClass(), QStringLiteral("DirectionalLight"),
                                       QStringLiteral("Directional Light"), &DirectionalLight::CreateInstances, 0, 0);
// After #29: the shared out-of-memory error.
Error Error::s_cBadAlloc(Error::tr("Not enough memory"), false, Error::ecOutOfMemory);
// After #29: the texts of the OpenGL state rules that one check found violated.
Store<QString> detail::s_aGLCheckMessages("glcheck_errormessages");
// #30
ClassDesc IBLLight::s_cMyClass(XLight::StaticClass(), XLight::StaticClass(), QStringLiteral("IBLLight"),
                               QStringLiteral("Imaged Based Light"), &IBLLight::CreateInstances, 0, 0);
// #31
ClassDesc Action::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Action"),
                             QStringLiteral("action"), &Action::CreateInstances, 0, 0);
// After #31: the node that every unlocked properties dialog shows.
AttributePointer<Node> detail::s_pPropertiesSelection(nullptr, QString());
// #32
ClassDesc EnvironmentMap::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("EnvironmentMap"),
                                     QStringLiteral("Environment Map"), &EnvironmentMap::CreateInstances, 0, 0);
// After #32: the process's one stroke smoother, then the stroke smoothing library's
// controller, initialised once more; its answer is not needed.
} // namespace kalvex
namespace GUI {
namespace {
// A namespace-scope object and not a static inside Instance, so that it is built at this fixed
// place in the load order and before the controller below is initialised. A function-local static
// would be built whenever the first caller happened to arrive.
StrokeSmoother s_cStrokeSmoother;
} // namespace
// Defined here because the object is in an unnamed namespace and cannot be reached from another
// file. It returns a reference to the one smoother and does not create it, so code that runs
// earlier in the load must not call it: it would receive an object whose constructor has not run.
StrokeSmoother &StrokeSmoother::Instance()
{
    return s_cStrokeSmoother;
}
} // namespace GUI
namespace kalvex {
namespace {
// The comma operator runs Initialize, throws its result away and yields true. The flag therefore
// says nothing about whether the controller accepted the call and must not be tested for that. It
// only ties the call to this position, after the stroke smoother has been built.
[[maybe_unused]] const bool s_bDrawpaneInitialized =
    (orvt::Drawpane::DrawpaneController::theOne().Initialize(QStringLiteral("English"), QString(), QString()), true);
} // namespace
// After #32: the identifiers of the main window's menus.
const QString Kernel::menuFile = QStringLiteral("kKalVexMenuFile");
// These strings are keys by which a menu is found, not captions, so they are not translated. The
// twelve values are all different, and a new menu needs a value of its own. The kernel object is
// defined earlier, after #16, so its constructor must not count on them; code that runs once
// loading is complete can.
const QString Kernel::menuEdit = QStringLiteral("kKalVexMenuEdit");
const QString Kernel::menuCreate = QStringLiteral("kKalVexMenuCreate");
const QString Kernel::menuCurves = QStringLiteral("kKalVexMenuCurves");
const QString Kernel::menuDisplay = QStringLiteral("kKalVexMenuDisplay");
const QString Kernel::menuHelp = QStringLiteral("kKalVexMenuHelp");
// The menu key for plug-ins is an ordinary entry of this group. Entries that plug-ins ask for are
// kept separately, in s_aCustomMenuItems, and may be aimed at a menu by such a key.
const QString Kernel::menuPlugins = QStringLiteral("kKalVexMenuPlugins");
const QString Kernel::menuMesh = QStringLiteral("kKalVexMenuMesh");
const QString Kernel::menuRender = QStringLiteral("kKalVexMenuRender");
const QString Kernel::menuScripts = QStringLiteral("kKalVexMenuScripts");
const QString Kernel::menuMaps = QStringLiteral("kKalVexMenuMaps");
const QString Kernel::menuWindows = QStringLiteral("kKalVexMenuWindows");
// #33
ClassDesc TextureUnprojector::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TextureUnprojector"),
                                         QStringLiteral("TextureUnprojector"), &TextureUnprojector::CreateInstances, 0, 0);
// #34
ClassDesc Layer::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("Layer"), QStringLiteral("Layer"),
                            &Layer::CreateInstances, 0, 0);
// #35
ClassDesc LayerContainer::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("LayerContainer"),
                                     QStringLiteral("Layer Container"), &LayerContainer::CreateInstances, 0, 0);
} // namespace kalvex
// #36, #37: the concrete layer classes live in the global namespace.
kalvex::ClassDesc XLayer::s_cMyClass(kalvex::Layer::StaticClass(), kalvex::Layer::StaticClass(), QStringLiteral("XLayer"),
                                     QStringLiteral("xlayer"), &XLayer::CreateInstances, 0, 0);
// The last argument is 1 here and not 0. Six rows carry a value other than 0: XMesh and
// Preferences have 4, Node has 2, and XLayerContainer, XGeometry and Layer3D have 1. When a row is
// moved or copied, take its number along, since the neighbouring rows mostly hold 0.
kalvex::ClassDesc XLayerContainer::s_cMyClass(kalvex::LayerContainer::StaticClass(), kalvex::LayerContainer::StaticClass(),
                                              QStringLiteral("XLayerContainer"), QStringLiteral("xlayercontainer"),
                                              &XLayerContainer::CreateInstances, 0, 1);
namespace kalvex {
// #38, #39
ClassDesc Light::s_cMyClass(GroupNode::StaticClass(), GroupNode::StaticClass(), QStringLiteral("Light"), QStringLiteral("Light"),
                            &Light::CreateInstances, 0, 0);
// The concrete light is the parent of three registered kinds, and they lie on both sides of it:
// DirectionalLight at #29 and IBLLight at #30 are built earlier, PointLight at #52 later. Moving
// this row up to tidy the family would change the registration order that name look-ups and files
// depend on.
ClassDesc XLight::s_cMyClass(Light::StaticClass(), Light::StaticClass(), QStringLiteral("XLight"), QStringLiteral("Light"),
                             &XLight::CreateInstances, 0, 0);
// #40
ClassDesc Material::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("Material"),
                               QStringLiteral("Material"), &Material::CreateInstances, 0, 0);
// #41
ClassDesc RenderTarget::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("RenderTarget"),
                                   QStringLiteral("Render Target"), &RenderTarget::CreateInstances, 0, 0);
// #42
ClassDesc TextureMixer::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TextureMixer"),
                                   QStringLiteral("Texture Mixer"), &TextureMixer::CreateInstances, 0, 0);
// #43
ClassDesc Texture::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Texture"), QStringLiteral("Texture"),
                              &Texture::CreateInstances, 0, 0);
// #44
ClassDesc TexturePool::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TexturePool"),
                                  QStringLiteral("Texture Pool"), &TexturePool::CreateInstances, 0, 0);
// After #44: the characters from which the framework's own translator is built.
const QChar detail::s_aTranslatorCharacters[2] = {QChar(0x30CE), QChar(0x30FD)};
// #45
ClassDesc Node::s_cMyClass(nullptr, nullptr, QStringLiteral("Node"), QStringLiteral("Node"), nullptr, 0, 2);
// #46
ClassDesc NURBSCurve::s_cMyClass(GroupNode::StaticClass(), GroupNode::StaticClass(), QStringLiteral("NURBSCurve"),
                                 QStringLiteral("NURBSCurve"), &NURBSCurve::CreateInstances, 0, 0);
// #47
ClassDesc Geometry::s_cMyClass(GroupNode::StaticClass(), GroupNode::StaticClass(), QStringLiteral("Geometry"),
                               QStringLiteral("Geometry"), &Geometry::CreateInstances, 0, 0);
// #48
ClassDesc XGeometry::s_cMyClass(Geometry::StaticClass(), Geometry::StaticClass(), QStringLiteral("XGeometry"),
                                QStringLiteral("Geometry"), &XGeometry::CreateInstances, 0, 1);
// #49
ClassDesc LayerMeshData::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("LayerMeshData"),
                                    QStringLiteral("Layer Mesh Data"), &LayerMeshData::CreateInstances, 0, 0);
} // namespace kalvex
// #50, #51: the sculpt layer and its level data live in the global namespace.
kalvex::ClassDesc Layer3D::s_cMyClass(XLayer::StaticClass(), XLayer::StaticClass(), QStringLiteral("Layer3D"),
                                      QStringLiteral("layer3d"), &Layer3D::CreateInstances, 0, 1);
// The level data sits under LayerMeshData of #49, not under a layer class, although it is defined
// next to Layer3D. Its row closes the layer family, and the link rules below are added only after
// it.
kalvex::ClassDesc LayerLevel::s_cMyClass(kalvex::LayerMeshData::StaticClass(), kalvex::LayerMeshData::StaticClass(),
                                         QStringLiteral("LayerLevel"), QStringLiteral("layerlevel"),
                                         &LayerLevel::CreateInstances, 0, 0);
namespace kalvex {
// After #51: every load checks the links of layer stacks, layers and level data it read.
namespace {
// Each rule is a pair of functions: the first looks for a bad link among the objects a load has
// read, the second cuts links. They belong together, so a finder must be paired with the cutter
// for the same kind of object. The layer rule is added first and the level rule second; the flags
// exist only to make the calls happen at load.
[[maybe_unused]] const bool s_bLayerLinkRule = detail::AddLoadedLinkRule({&detail::FindLayerLinkFault, &detail::CutLayerLinks});
// ... and the links between the subdivision levels it read.
[[maybe_unused]] const bool s_bLevelLinkRule = detail::AddLoadedLinkRule({&detail::FindLevelLinkFault, &detail::CutLevelLinks});
} // namespace
// After #51: the statistics table of the named timers; creating it starts the first measuring period.
General::Timer::StatTable General::Timer::s_aStats("timer stat");
// #52
ClassDesc PointLight::s_cMyClass(XLight::StaticClass(), XLight::StaticClass(), QStringLiteral("PointLight"),
                                 QStringLiteral("Point Light"), &PointLight::CreateInstances, 0, 0);
// #53
ClassDesc Preferences::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Preferences"),
                                  QStringLiteral("Preferences"), &Preferences::CreateInstances, 0, 4);
// #54
ClassDesc SelectionSet::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("SelectionSet"),
                                   QStringLiteral("Selection Set"), &SelectionSet::CreateInstances, 0, 0);
// #55
ClassDesc Scene::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("Scene"), QStringLiteral("Scene"),
                            &Scene::CreateInstances, 0, 0);
// #56
ClassDesc XScene::s_cMyClass(Scene::StaticClass(), Scene::StaticClass(), QStringLiteral("XScene"), QStringLiteral("Scene"),
                             &XScene::CreateInstances, 0, 0);
// #57
ClassDesc SceneView::s_cMyClass(ViewPort::StaticClass(), ViewPort::StaticClass(), QStringLiteral("SceneView"),
                                QStringLiteral("scene view"), &SceneView::CreateWindowedInstances, 0, 0);
// #58
ClassDesc ViewPort::s_cMyClass(LayerContainer::StaticClass(), LayerContainer::StaticClass(), QStringLiteral("ViewPort"),
                               QStringLiteral("Viewport"), &ViewPort::CreateInstances, 0, 0);
// #59
ClassDesc ViewPortFilter::s_cMyClass(Layer::StaticClass(), Layer::StaticClass(), QStringLiteral("ViewPortFilter"),
                                     QStringLiteral("ViewPortFilter"), &ViewPortFilter::CreateInstances, 0, 0);
// #60
ClassDesc Selector::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("kalvex::Selector"),
                               QStringLiteral("Selector"), &Selector::CreateInstances, 0, 0);
// #61
ClassDesc Picker::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("kalvex::Picker"), QStringLiteral("Picker"),
                             &Picker::CreateInstances, 0, 0);
// #62
ClassDesc ScreenSpacePicker::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("ScreenSpacePicker"),
                                        QStringLiteral("Screen Space Picker"), &ScreenSpacePicker::CreateInstances, 0, 0);
// #63
ClassDesc ShaderProgram::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("ShaderProgram"),
                                    QStringLiteral("ShaderProgram"), &ShaderProgram::CreateInstances, 0, 0);
// #64
ClassDesc Stream::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Stream"), QStringLiteral("Stream"),
                             &Stream::CreateInstances, 0, 0);
// #65
ClassDesc XStream::s_cMyClass(Stream::StaticClass(), Stream::StaticClass(), QStringLiteral("XStream"), QStringLiteral("XStream"),
                              &XStream::CreateInstances, 0, 0);
// #66
ClassDesc GroupNode::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("GroupNode"),
                                QStringLiteral("Group Node"), &GroupNode::CreateInstances, 0, 0);
// #67
ClassDesc XGroupNode::s_cMyClass(GroupNode::StaticClass(), GroupNode::StaticClass(), QStringLiteral("XGroupNode"),
                                 QStringLiteral("Group Node"), &XGroupNode::CreateInstances, 0, 0);
// #68
ClassDesc Transformation::s_cMyClass(GroupNode::StaticClass(), GroupNode::StaticClass(), QStringLiteral("Transformation"),
                                     QStringLiteral("Transformation"), &Transformation::CreateInstances, 0, 0);
// #69
ClassDesc XTransformation::s_cMyClass(Transformation::StaticClass(), Transformation::StaticClass(),
                                      QStringLiteral("XTransformation"), QStringLiteral("Transformation"),
                                      &XTransformation::CreateInstances, 0, 0);
// #70
ClassDesc TransformationPalette::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(),
                                            QStringLiteral("TransformationPalette"), QStringLiteral("TransformationPalette"),
                                            &TransformationPalette::CreateInstances, 0, 0);
// #71
ClassDesc TreeNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TreeNode"), QStringLiteral("Tree Node"),
                               &TreeNode::CreateInstances, 0, 0);
// #72
ClassDesc UnitTest::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("UnitTest"),
                               QStringLiteral("UnitTest"), &UnitTest::CreateInstances, 0, 0);
// #73
ClassDesc ImageFilter::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("ImageFilter"),
                                  QStringLiteral("ImageFilter"), &ImageFilter::CreateInstances, 0, 0);
// #74
ClassDesc XRef::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("XRef"), QStringLiteral("XRef"),
                           &XRef::CreateInstances, 0, 0);

// After #74.
// Never destroyed: nodes built at load (the kernel among them) outlive every static
// destructor and still clear their entries from it.
Store<detail::DeferredEvent> &detail::s_aDeferredEvents = *new Store<detail::DeferredEvent>("deferredevents");
// #75
ClassDesc TrayAccessor::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TrayAccessor"),
                                   QStringLiteral("TrayAccessor"), &TrayAccessor::CreateInstances, 0, 0);
// #76
ClassDesc FileEventNotifier::s_cMyClass(Node::StaticClass(), Node::StaticClass(),
                                        QStringLiteral("kalvex::FileEventNotifier"), QStringLiteral("fileinfo"),
                                        &FileEventNotifier::CreateInstances, 0, 0);
// #77
ClassDesc KeyboardEventNotifier::s_cMyClass(Node::StaticClass(), Node::StaticClass(),
                                            QStringLiteral("kalvex::KeyboardEventNotifier"),
                                            QStringLiteral("keyboardevent"), &KeyboardEventNotifier::CreateInstances, 0, 0);
// After #77: the gate that node tables repaint on, and the state of progress reporting
// (no progress bar, no cancel request).
EventGate detail::s_eAttributeEditorChanged(nullptr, QString());
// One shared state for the process, built before any code outside the load can report progress.
// Since there is a single object, a cancel request set in it is visible to whichever task looks at
// it next, not just to the one the user meant to stop.
GUI::ProgressState detail::s_cProgressState;
} // namespace kalvex
// #78: the colour chooser lives in the global namespace.
kalvex::ClassDesc QorvtColorPicker::s_cMyClass(kalvex::Node::StaticClass(), kalvex::Node::StaticClass(),
                                               QStringLiteral("QorvtColorPicker"), QStringLiteral("Color Chooser"),
                                               &QorvtColorPicker::CreateInstances, 0, 0);
namespace kalvex {
// After #78: the entries that plug-ins add to the layer panels' context menus.
Store<CustomLayerMenuItem> detail::s_aCustomLayerMenuItems("");
// #79
ClassDesc BrushOperation::s_cMyClass(Node::StaticClass(), Node::StaticClass(),
                                     QStringLiteral("kalvex::BrushOperation"), QStringLiteral("Brush Operation"),
                                     &BrushOperation::CreateInstances, 0, 0);
// After #79: the registry of brush configurations and their stored states. The states are
// never destroyed: a stored brush's destruction calls services that static destructors end.
Store<BrushConfiguration *> BrushOperation::s_aConfigurations("unknown");
// The name is a reference bound to a heap object, so no destructor runs for the table at exit,
// while the configuration list above is an ordinary static and is destroyed. The key is a bare
// address and does not keep its configuration alive; the shared pointer does keep the stored
// operation alive until its entry is replaced or removed. Before this line has run the reference
// is not bound, so nothing earlier in the load may use it.
QHash<BrushConfiguration *, QSharedPointer<BrushOperation>> &BrushOperation::s_aConfigurationStates =
    *new QHash<BrushConfiguration *, QSharedPointer<BrushOperation>>();
} // namespace kalvex
// Then the one normal updater of the region normal updates.
Operations::NormalUpdater Operations::s_cNormalUpdater;
namespace kalvex {
// #80
ClassDesc ReplaceGeometryOperation::s_cMyClass(Operation::StaticClass(), Operation::StaticClass(),
                                               QStringLiteral("kalvex::ReplaceGeometryOperation"),
                                               QStringLiteral("ReplaceGeometryOperation"),
                                               &ReplaceGeometryOperation::CreateInstances, 0, 0);
} // namespace kalvex
// #81: the framework's own operations live in their namespace.
kalvex::ClassDesc Operations::XReplaceGeometryOperation::s_cMyClass(
    kalvex::ReplaceGeometryOperation::StaticClass(), kalvex::ReplaceGeometryOperation::StaticClass(),
    QStringLiteral("XReplaceGeometryOperation"), QStringLiteral("XReplaceGeometryOperation"),
    &Operations::XReplaceGeometryOperation::CreateInstances, 0, 0);
namespace kalvex {
// #82
ClassDesc DeleteGeometryOperation::s_cMyClass(Operation::StaticClass(), Operation::StaticClass(),
                                              QStringLiteral("kalvex::DeleteGeometryOperation"),
                                              QStringLiteral("DeleteGeometryOperation"),
                                              &DeleteGeometryOperation::CreateInstances, 0, 0);
} // namespace kalvex
// #83
kalvex::ClassDesc Operations::XDeleteGeometryOperation::s_cMyClass(
    kalvex::DeleteGeometryOperation::StaticClass(), kalvex::DeleteGeometryOperation::StaticClass(),
    QStringLiteral("XDeleteGeometryOperation"), QStringLiteral("XDeleteGeometryOperation"),
    &Operations::XDeleteGeometryOperation::CreateInstances, 0, 0);
// #84: the keeper of removed paint layers lives in the global namespace.
kalvex::ClassDesc LayerManager::s_cMyClass(kalvex::Node::StaticClass(), kalvex::Node::StaticClass(),
                                           QStringLiteral("LayerManager"), QStringLiteral("LayerManager"),
                                           &LayerManager::CreateInstances, 0, 0);
namespace kalvex {
// #85
ClassDesc TransferDetailOperation::s_cMyClass(Operation::StaticClass(), Operation::StaticClass(),
                                              QStringLiteral("TransferDetailOperation"),
                                              QStringLiteral("TransferDetailOperation"),
                                              &TransferDetailOperation::CreateInstances, 0, 0);

// After every numbered row: the framework's own selectors and the pick hit list, under their
// names without the scope, each registered under its base.
ClassDesc Octree::Selector::s_cMyClass(kalvex::Selector::StaticClass(), kalvex::Selector::StaticClass(),
                                       QStringLiteral("Selector"), QStringLiteral("Selector"),
                                       &Octree::Selector::CreateInstances, 0, 0);
// Derives from the Octree selector of the row above, not directly from the general one. That base
// is registered as plain Selector, whereas the general class of #60 carries its scope,
// kalvex::Selector. Dropping the scope there would give two classes the same name and make a
// look-up depend on registration order.
ClassDesc Octree::LineSelector::s_cMyClass(Octree::Selector::StaticClass(), Octree::Selector::StaticClass(),
                                           QStringLiteral("LineSelector"), QStringLiteral("LineSelector"),
                                           &Octree::LineSelector::CreateInstances, 0, 0);
// A sibling of LineSelector: both have the Octree selector as parent, so code that accepts that
// base takes either of them, while neither can stand in for the other.
ClassDesc Octree::FrustumSelector::s_cMyClass(Octree::Selector::StaticClass(), Octree::Selector::StaticClass(),
                                              QStringLiteral("FrustumSelector"), QStringLiteral("FrustumSelector"),
                                              &Octree::FrustumSelector::CreateInstances, 0, 0);
// In spite of its name it is not registered under Picker of #61. Its chain runs through
// LineSelector and the Octree selector to kalvex::Selector and ends at Node, so a search for
// classes derived from Picker does not find it, and a search for line selectors does.
ClassDesc PickerLS::s_cMyClass(Octree::LineSelector::StaticClass(), Octree::LineSelector::StaticClass(),
                               QStringLiteral("PickerLS"), QStringLiteral("PickerLS"), &PickerLS::CreateInstances, 0, 0);

// User-interface constants, after every row.
const QString detail::s_sTreeWidgetItemMimeType = QStringLiteral("application/x-treewidgetitem");
// A relative path without a leading slash: it has to be joined to a base folder before use,
// otherwise it is resolved against the current working directory. Qt accepts the forward slash on
// every platform.
const QString detail::s_sWhatsThisFolder = QStringLiteral("help/whatsthis");
// The arguments are red, green, blue and alpha, each from 0 to 255. An alpha of 255 makes this
// greyish blue fully opaque, so nothing behind it shows through.
const QColor detail::s_cTreeWidgetColor(131, 163, 176, 255);
// Differs from the type used for tree widget items, so a drop target can tell by the type alone
// where a drag came from and refuse the wrong one. The side that starts the drag and the side that
// accepts it must both use this constant.
const QString detail::s_sTrayItemMimeType = QStringLiteral("application/x-trayitem");
// Addressed by position: 0 is Stamp, 2 is Material Preset and 6 is Falloff. Inserting a kind in
// the middle would shift all later ones, so a new kind goes at the end and the size of 7 grows
// with it. Extra entries do not compile, but a size raised without a new text leaves an empty
// string at the end. The texts are plain literals, not passed through translation.
const QString detail::s_aTrayItemKinds[7] = {QStringLiteral("Stamp"),           QStringLiteral("Stencil"),
                                             QStringLiteral("Material Preset"), QStringLiteral("Lighting Preset"),
                                             QStringLiteral("Camera Bookmark"), QStringLiteral("Tool"),
                                             QStringLiteral("Falloff")};
// The leading dot hides the folder in ordinary listings on Unix-like systems; on Windows it is
// just part of the name. Like the help folder it is relative, so it needs a parent folder put in
// front of it.
const QString detail::s_sThumbnailFolder = QStringLiteral(".thumbs");
// Two opaque greys, with equal red, green and blue. Index 0 is the darker at 100, index 1 the
// lighter at 130, and code that picks one by index relies on that order.
const QColor detail::s_aDarkStyleColors[2] = {QColor(100, 100, 100, 255), QColor(130, 130, 130, 255)};
// The only one of these user-interface values that is not const: benchmark is a starting value
// that can be replaced while the program runs. Read it at the moment it is needed, since a copy
// taken earlier would miss a change.
QString detail::s_sBenchmarkScriptName = QStringLiteral("benchmark");

} // namespace kalvex
