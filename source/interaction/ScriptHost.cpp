/*
 * Carries out the commands of script playback in the running program. A caller fetches the host
 * through Current, and its methods look up the interface, scene, view, window or layer panel anew
 * at the call, so a part that appears or goes away between two commands needs no bookkeeping here.
 * Curve edits, sculpt layer selection and the renaming and moving of paint layers are built as
 * operations and go through ScriptStore to the undo record, while settings such as visibility,
 * blend mode and brush colour are written directly. The state kept here between calls is the
 * installed host and the clock started by its first reading.
 */
#include "interaction/ScriptHost.h"
#include "interaction/SceneListMenus.h"

#include "brush/Brush.h"
#include "BrushOperation.h"
#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Material.h"
#include "Texture.h"
#include "TexturePool.h"
#include "Timer.h"
#include "ViewPort.h"
#include "ViewPortFilter.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "NURBSCurve.h"
#include "TextureMixer.h"
#include "app/Kalvex.h"
#include "brush/Operations/CurveOperation.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/SculptLayerOperation.h"
#include "mesh/Layer3D.h"
#include "mesh/XGeometry.h"
#include "objectmodel/SceneServices.h"
#include "foundation/MemoryAccount.h"
#include "foundation/StartupOptions.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "gui/widgets/MTray.h"
#include "image/ImageFileWriting.h"
#include "objectmodel/DeferredEvents.h"
#include "objectmodel/InterfaceServices.h"
#include "render/HUD.h"
#include "render/SceneView.h"
#include "render/ViewContextScope.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "scene/SelectionSet.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtGui/QPainter>
#include <QtWidgets/QMenuBar>

#include <algorithm>
#include <vector>

namespace GUI {
namespace {

// Not owned. Null means that the built-in host answers. Constant initialisation gives it its null
// before any constructor of a static object can run, so Install and Current work at that stage
// too.
constinit ScriptHost *s_pInstalledScriptHost = nullptr;

// Null while no 3D view is current, so callers test the result before they use it.
kalvex::SceneView *ScriptView()
{
    return kalvex::SceneView::Current();
}

// A command whose service this program does not have says so in the log and does nothing.
void ScriptCommandUnavailable(ScriptHost &cHost, const char *pCommand)
{
    cHost.Log(QStringLiteral("The script command %1 is not available\n").arg(QLatin1String(pCommand)));
}

// Null in two cases: no geometry is active, or the active one is not an XGeometry and so is of no
// use to the sculpt layer commands.
kalvex::XGeometry *ScriptActiveGeometry()
{
    return dynamic_cast<kalvex::XGeometry *>(kalvex::detail::InterfaceServices::Current().ActiveGeometry());
}

// Works on the plain Geometry, without the cast of ScriptActiveGeometry, so a geometry of another
// class still yields its material.
kalvex::Material *ScriptActiveMaterial()
{
    kalvex::Geometry *pGeometry = kalvex::detail::InterfaceServices::Current().ActiveGeometry();
    return pGeometry ? pGeometry->Material() : nullptr;
}

// Executes the operation and records it for undo, emptying the redo buffer.
void ScriptStore(Operations::Operation &cOperation)
{
    kalvex::detail::InterfaceServices::Current().StoreOperation(&cOperation, true, false, true);
}

// Returned as a plain QObject because the slots are called by name through the meta-object.
QObject *ScriptLayerPanel()
{
    return CombinedLayerDialog::Current();
}

// A missing panel is passed over silently. The log entry is written only when a panel exists but
// has no slot of that name taking these arguments, and it then shows the slot's name, not the
// script's word for the command. Arguments left at their default count as not given, so one
// function serves slots with none, one or two parameters.
void ScriptInvokeLayerPanel(ScriptHost &cHost, const char *pSlot, QGenericArgument a = QGenericArgument(),
                      QGenericArgument b = QGenericArgument())
{
    QObject *pPanel = ScriptLayerPanel();
    // The direct connection runs the slot before this call returns, so the next script line finds
    // its effects in place.
    if (pPanel && !QMetaObject::invokeMethod(pPanel, pSlot, Qt::DirectConnection, a, b))
        ScriptCommandUnavailable(cHost, pSlot);
}

} // namespace

ScriptHost::~ScriptHost() = default;

ScriptHost &ScriptHost::Current()
{
    // Built on the first call and kept until the program ends, also while another host is
    // installed. A reference fetched before an Install still names the earlier host, so fetch it
    // again afterwards.
    static ScriptHost s_cBuiltIn;
    return s_pInstalledScriptHost ? *s_pInstalledScriptHost : s_cBuiltIn;
}

ScriptHost *ScriptHost::Install(ScriptHost *pHost)
{
    // The old pointer is read before it is overwritten, so that a caller can put it back later.
    // Example: with nothing installed, Install(&a) returns null, and Install(nullptr) then returns
    // &a and brings back the built-in host.
    ScriptHost *pPrevious = s_pInstalledScriptHost;
    s_pInstalledScriptHost = pHost;
    return pPrevious;
}

void ScriptHost::DeliverDeferredEvents()
{
    kalvex::detail::ProcessDeferredEvents();
}

// Without a view there is nothing to clear and the call has no effect.
void ScriptHost::ClearHUD()
{
    if (kalvex::SceneView *pView = ScriptView())
        pView->HeadsUpDisplay()->Clear();
}

int64_t ScriptHost::Nanoseconds()
{
    // One timer for the whole program, started by the first call, which therefore returns a value
    // near zero. Only the difference of two readings has a meaning: 5,000,000 and later 12,000,000
    // make 7 milliseconds.
    static QElapsedTimer s_cTimer;
    if (!s_cTimer.isValid())
        s_cTimer.start();
    return s_cTimer.nsecsElapsed();
}

int64_t ScriptHost::FreeMemory()
{
    return int64_t(kalvex::detail::AvailableMemory());
}

void ScriptHost::Log(const QString &sText)
{
    kalvex::utils::LogFile::Log(sText);
}

QString ScriptHost::BenchmarkFolder()
{
    return kalvex::detail::CurrentStartupOptions().benchmarkFolder;
}

QSize ScriptHost::ViewSize()
{
    kalvex::SceneView *pView = ScriptView();
    // The default QSize is -1 by -1, not 0 by 0, so a caller can tell a missing view with
    // isValid().
    return pView ? pView->size() : QSize();
}

// The counter belongs to the view. Reset it before the frames to be measured and read it with
// PrimitiveCount after them.
void ScriptHost::ResetPrimitiveCount()
{
    if (kalvex::SceneView *pView = ScriptView())
        pView->m_iPrimitiveCount = 0;
}

uint32_t ScriptHost::PrimitiveCount()
{
    // A result of 0 stands both for a view that has counted nothing and for no view at all.
    kalvex::SceneView *pView = ScriptView();
    return pView ? pView->m_iPrimitiveCount : 0;
}

void ScriptHost::SetWindowTitle(const QString &sTitle)
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->setWindowTitle(sTitle);
}

void ScriptHost::ResetProfiling()
{
    kalvex::General::Timer::ResetAll();
}

void ScriptHost::LogProfiling()
{
    kalvex::General::Timer::LogAll();
}

void ScriptHost::ProcessEvents()
{
    // Input events held back here are not lost: Qt delivers them at a later round that admits
    // them. Other handlers do run inside this call, so the scene, the view or the window may have
    // changed when it returns, and pointers to them should be looked up again.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ScriptHost::SaveViewScreenshot(const QString &sFileName)
{
    if (kalvex::SceneView *pView = ScriptView())
        pView->SaveScreenshot(sFileName);
}

void ScriptHost::SaveWindowScreenshot(const QString &sFileName)
{
    Kalvex *pWindow = Kalvex::MainWindow();
    // Both parts are needed: the window gives the picture its size and widgets, the view gives the
    // OpenGL frame.
    if (kalvex::SceneView *pView = ScriptView(); pWindow && pView)
        SaveWindowWithView(*pWindow, *pView, sFileName);
}

// Works in three steps: the widgets are rendered into an image, the view's texture is read back
// and painted over them, and the result is written to the file. It takes window and view as
// arguments and so does not depend on the installed host.
void SaveWindowWithView(QWidget &cWindow, kalvex::SceneView &cView, const QString &sFileName)
{
    // As large as the window in its logical size, and without an alpha channel, so the alpha of
    // the view's frame has no part in the result.
    QImage cImage(cWindow.size(), QImage::Format_RGB32);
    // The empty region asks for the whole widget, and the flags include the child widgets, which
    // would otherwise be left out.
    cWindow.render(&cImage, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // The widget render does not show an OpenGL frame: the view's last frame is read from its
    // off-screen texture and painted at the view's place.
    cView.makeCurrent();
    // Declared outside the block below because the image made from it later uses this memory
    // without copying it. An empty buffer also serves as the sign that no frame was read.
    std::vector<uint8_t> aPixels;
    int iWidth = 0, iHeight = 0;
    // Asked for after makeCurrent, since the texture calls that follow need the view's context to
    // be current.
    kalvex::Texture *pTexture = cView.OutputTexture();
    QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions();
    // If one of these is missing, the buffer stays empty and the file shows the widgets alone.
    if (pTexture && pTexture->OpenGLName() && pGL)
    {
        pGL->glBindTexture(GL_TEXTURE_2D, pTexture->OpenGLName());
        // The size is taken from the texture itself, as it may differ from the widget's size, for
        // example on a screen with scaling. The frame is scaled to the widget's size before it is
        // painted.
        pGL->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &iWidth);
        pGL->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &iHeight);
        // Four bytes for each pixel: 1920 by 1080 needs 8,294,400 bytes. The factors are widened
        // before they are multiplied, so a large frame does not overflow an int, and a negative
        // size counts as 0. A row of four-byte pixels is a multiple of four bytes long, so
        // OpenGL's default row alignment adds no padding.
        aPixels.resize(size_t(std::max(iWidth, 0)) * size_t(std::max(iHeight, 0)) * 4);
        // A texture without pixels is not read: the buffer would have no memory to write to.
        if (!aPixels.empty())
            pGL->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, aPixels.data());
        // Leaves no texture bound, so that later code in this context does not act on this one by
        // accident.
        pGL->glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The pixels are in main memory from here on, and painting them needs no OpenGL context.
    cView.doneCurrent();
    if (!aPixels.empty())
    {
        // RGBA bytes read as 32-bit RGB words are blue-green-red: swapped back, bottom row first.
        const QImage cFrame = QImage(aPixels.data(), iWidth, iHeight, QImage::Format_RGB32)
                                  .scaled(cView.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                  .mirrored(false, true)
                                  .rgbSwapped();
        // The painter ends with this block, before the image is saved. The position is mapped
        // through the parent widgets, as the view need not be a direct child of the window.
        QPainter cPainter(&cImage);
        cPainter.drawImage(cView.mapTo(&cWindow, QPoint(0, 0)), cFrame);
    }
    // A failed save is only logged. The function returns nothing, so the script goes on with its
    // next line.
    if (!kalvex::SaveImageFile(cImage, sFileName))
        kalvex::Kernel()->Log(QStringLiteral("savewindowscreenshot -- %1 could not be saved\n").arg(sFileName));
}

void ScriptHost::Redraw()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene)
        return;
    // A camera that is not an XCamera gets no request, and neither does a scene without an active
    // camera.
    if (auto *pCamera = dynamic_cast<kalvex::XCamera *>(pScene->ActiveCamera()))
        pCamera->RequestRedraw();
}

QMenuBar *ScriptHost::MenuBar()
{
    Kalvex *pWindow = Kalvex::MainWindow();
    return pWindow ? pWindow->menuBar() : nullptr;
}

void ScriptHost::RunTestingHook(QAction &cAction)
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->OnTesting(&cAction);
}

// The key, pointer and wheel methods hand their event straight to the interface and do not put it
// in Qt's queue. The exclusion of user input in ProcessEvents therefore does not hold back
// scripted input. Without an interface the event is dropped.
void ScriptHost::KeyPressed(QKeyEvent &cEvent)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->KeyPressed(&cEvent);
}

void ScriptHost::KeyReleased(QKeyEvent &cEvent)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->KeyReleased(&cEvent);
}

void ScriptHost::ClearHeldKey()
{
    if (Interface *pInterface = Interface::Current())
        pInterface->ClearHeldKey();
}

void ScriptHost::PointerButton(const PointerEvent &cPointer, bool bPressed)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->PointerButton(cPointer, bPressed);
}

void ScriptHost::PointerMoved(const PointerEvent &cPointer)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->PointerMoved(cPointer);
}

void ScriptHost::WheelTurned(const PointerEvent &cPointer)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->WheelTurned(cPointer);
}

void ScriptHost::ExecuteFunction(const QString &sName)
{
    kalvex::detail::InterfaceServices::Current().ExecuteFunction(sName);
}

void ScriptHost::NextCommand(const QString &sLine)
{
    kalvex::Kernel()->m_sNextCommand = sLine;
}

void ScriptHost::NewScene()
{
    // The interface has its own way to make a new scene and is preferred. The kernel's default
    // scene is the fallback when the program runs without one.
    if (Interface *pInterface = Interface::Current())
        pInterface->NewScene();
    else
        kalvex::Kernel()->CreateDefaultScene();
}

void ScriptHost::NewDefaultScene()
{
    // Goes to the kernel even when an interface exists, which is the difference from NewScene.
    kalvex::Kernel()->CreateDefaultScene();
}

void ScriptHost::ImportMesh(const QString &sFileName, bool bMergePreset)
{
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        pScene->Import(kalvex::Scene::LoadData::ByMerge(bMergePreset), sFileName);
}

unsigned ScriptHost::GeometryCount()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    return pScene ? pScene->GeometryCount() : 0;
}

void ScriptHost::ActivateGeometry(unsigned iIndex)
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    // An index past the end is ignored and the active geometry stays as it was: with 3 geometries,
    // 0 to 2 are accepted.
    if (pScene && iIndex < pScene->GeometryCount())
        kalvex::detail::InterfaceServices::Current().SetActiveGeometry(pScene->Geometry(iIndex));
}

void ScriptHost::LoadFiles(const QString &sFileName, int iMode, kalvex::Scene::LoadData &cData)
{
    // With an interface, all modes go to it, the number being converted to its import kind
    // unchecked. Without one, the scene itself can only do mode 0, a plain load, and modes 1 and 2
    // are logged as not available.
    if (Interface *pInterface = Interface::Current())
        pInterface->LoadFiles(cData, sFileName, Interface::ImportKind(iMode));
    else if (kalvex::Scene *pScene = kalvex::Kernel()->Scene(); pScene && iMode == 0)
        pScene->Load(sFileName, cData);
    else
        ScriptCommandUnavailable(*this, iMode == 1 ? "importaslayer" : "importUV");
}

void ScriptHost::SaveScene(const QString &sFileName)
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene)
        return;
    // Saved as the window saves it, under the name given: the paint layers' images are
    // written beside the scene, which refers to them.
    Interface *pInterface = Interface::Current();
    // Both are needed for the window's way of saving. In other cases the scene writes itself under
    // the given name at the end.
    if (kalvex::XScene *pXScene = kalvex::XScene::Current(); pInterface && pXScene)
    {
        // Must come before the save, because SaveScene of the interface is given no file name. The
        // scene keeps this name afterwards.
        pXScene->SetFileName(sFileName);
        pInterface->SaveScene(false);
        return;
    }
    pScene->Save(sFileName);
}

void ScriptHost::SetBrushOperationAttribute(const QString &sName, const QString &sValue)
{
    Interface *pInterface = Interface::Current();
    // No interface and no current operation are treated alike: the value is dropped without a log
    // entry.
    kalvex::Node *pOperation = pInterface ? pInterface->CurrentOperation() : nullptr;
    if (!pOperation)
        return;
    // The paint tools keep the brush colour as "paintcolor": the colour a script names
    // "Color" is theirs when they have no attribute of that name.
    if (sName == QLatin1String("Color") && !pOperation->AttributeByName(sName))
        if (kalvex::Attribute *pPaintColour = pOperation->AttributeByID(QStringLiteral("paintcolor")))
        {
            // The value is set before the event is raised, so whoever receives the event finds the
            // new colour.
            pPaintColour->SetFromString(sValue, 0);
            pPaintColour->StartEvent(kalvex::etValueChanged);
            return;
        }
    // Reached for names other than "Color", for an operation that has its own "Color", and when
    // there is no "paintcolor" either.
    Interface::SetAttributeByName(pOperation, sName, sValue);
}

void ScriptHost::ExportSelection(const QString &sFileName)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->ExportSelection(sFileName, QString());
    else
        ScriptCommandUnavailable(*this, "exportfile");
}

void ScriptHost::SaveHiResScreenImage(int iWidth, int iHeight, const QString &sFileName, bool bTransparent,
                                      bool bSecondSwitch)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->SaveHiResScreenImage(sFileName, iWidth, iHeight, bTransparent, bSecondSwitch);
    else
        ScriptCommandUnavailable(*this, "savehiresscreenimage");
}

void ScriptHost::LoadImagePlane(const QString &)
{
    ScriptCommandUnavailable(*this, "imageplane");
}

unsigned ScriptHost::CameraCount()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    return pScene ? pScene->CameraCount() : 0;
}

QString ScriptHost::CameraName(unsigned iIndex)
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    // An index for which the scene has no camera gives an empty name, as does a missing scene.
    kalvex::Camera *pCamera = pScene ? pScene->Camera(iIndex) : nullptr;
    return pCamera ? pCamera->Name() : QString();
}

void ScriptHost::ChangeActiveCamera(unsigned iIndex)
{
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        kalvex::detail::InterfaceServices::Current().ChangeActiveCamera(pScene->Camera(iIndex));
}

void ScriptHost::SelectSelectionSets(const QString &sName)
{
    // As a click on the set's row in the object list: its faces selected, it the active set.
    kalvex::XScene *pScene = kalvex::XScene::Current();
    if (!pScene)
        return;
    // The loop ends at the first null, so it needs no count. The first set of that name wins, and
    // if none matches, the active set stays as it is.
    for (int i = 0; kalvex::SelectionSet *pSet = pScene->SelectionSet(i); ++i)
        if (pSet->Name() == sName)
        {
            pScene->ActivateSelectionSet(pSet);
            return;
        }
}

void ScriptHost::DeleteMaterial(kalvex::Material *pMaterial)
{
    GUI::DeleteMaterial(pMaterial);
}

void ScriptHost::DeleteCurve(int iIndex)
{
    kalvex::XScene *pScene = kalvex::XScene::Current();
    // The sign is tested first, and only then is the index compared as unsigned with the count.
    // With 2 curves, 0 and 1 pass while -1 and 2 are ignored.
    if (!pScene || iIndex < 0 || unsigned(iIndex) >= pScene->CurveCount())
        return;
    Operations::CurveOperation cDelete(pScene->Curve(iIndex), Operations::CurveOperation::RemoveCurve);
    // Deleted through an operation, so that the user can undo it.
    ScriptStore(cDelete);
}

void ScriptHost::DrawOnCurve(int iValue, bool bFlag)
{
    // Works on the active curve only. Without one nothing is stored and the undo record does not
    // change.
    kalvex::NURBSCurve *pCurve = kalvex::detail::SceneServices::Current().ActiveCurve();
    if (!pCurve)
        return;
    Operations::CurveOperation cStroke(pCurve, Operations::CurveOperation::StrokeAlongCurve);
    // Both settings must be in place before ScriptStore, which executes the operation.
    cStroke.m_iIntervalCount = iValue;
    cStroke.m_bChordSpacing = bFlag;
    ScriptStore(cStroke);
}

bool ScriptHost::SelectBrush(const QString &sName)
{
    ::Brush *pBrush = ::Brush::ByName(sName);
    if (!pBrush)
        return false;
    if (Interface *pInterface = Interface::Current())
        pInterface->SelectBrush(pBrush, true);
    // The result says only that a brush of this name exists. It is true even when there is no
    // interface to select it in.
    return true;
}

// The flag is not used: the flood command runs the same way for both values.
void ScriptHost::Flood(bool)
{
    kalvex::detail::InterfaceServices::Current().RunFloodCommand();
}

void ScriptHost::SetStamp(const QString &sName)
{
    kalvex::detail::InterfaceServices::Current().SelectStamp(sName);
}

void ScriptHost::SetStencil(const QString &sName)
{
    kalvex::detail::InterfaceServices::Current().SelectStencil(sName);
}

void ScriptHost::ChangeBrushSize(float fSize)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->SetBrushSize(fSize);
}

void ScriptHost::ChangeBrushStrength(float fStrength)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->SetBrushStrength(fStrength);
}

bool ScriptHost::HasBrushOperation()
{
    Interface *pInterface = Interface::Current();
    // The same condition under which SetBrushOperationAttribute finds an operation to write to.
    return pInterface && pInterface->CurrentOperation();
}


void ScriptHost::SetBrushColor(const kalvex::Color &cColor)
{
    Interface *pInterface = Interface::Current();
    // Written straight into the current brush, without an undo record. Without an interface or a
    // current brush the colour is dropped.
    if (::Brush *pBrush = pInterface ? pInterface->CurrentBrush() : nullptr)
        pBrush->m_cColor = cColor;
}

void ScriptHost::SetBlurRadius(float fRadius)
{
    Interface *pInterface = Interface::Current();
    if (::Brush *pBrush = pInterface ? pInterface->CurrentBrush() : nullptr)
        pBrush->SetBlurRadius(fRadius);
}

void ScriptHost::ToggleTrayItem(const QString &sTray, const QString &sItem)
{
    GUI::MTray::SelectItem(sTray, sItem, true);
}

bool ScriptHost::HasActiveGeometry()
{
    return kalvex::detail::InterfaceServices::Current().ActiveGeometry() != nullptr;
}

int ScriptHost::SculptLayerCount()
{
    kalvex::XGeometry *pGeometry = ScriptActiveGeometry();
    // Returns 0 for a geometry without layers, for none active and for one that is not an
    // XGeometry. HasActiveGeometry tells whether a geometry is active.
    return pGeometry ? int(pGeometry->LayerCount()) : 0;
}

QString ScriptHost::SculptLayerName(int iIndex)
{
    kalvex::XGeometry *pGeometry = ScriptActiveGeometry();
    kalvex::Layer *pLayer = pGeometry ? pGeometry->Layer(unsigned(iIndex)) : nullptr;
    // The cast selects the Name() of the Node base class for the layer.
    return pLayer ? static_cast<const kalvex::Node *>(pLayer)->Name() : QString();
}

void ScriptHost::StoreSculptLayerSelection(int iIndex)
{
    kalvex::XGeometry *pGeometry = ScriptActiveGeometry();
    if (!pGeometry)
        return;
    // A negative index gives a null layer, which stores a selection of no layer. A layer that is
    // not a Layer3D also ends as null.
    Layer3D *pLayer = iIndex < 0 ? nullptr : dynamic_cast<Layer3D *>(pGeometry->Layer(unsigned(iIndex)));
    Operations::SculptLayerOperation cSelect(pGeometry, 8, pLayer, 1.0f);
    ScriptStore(cSelect);
}

void ScriptHost::RefreshLayerPanels(int iLayerSystem)
{
    CombinedLayerDialog::RefreshAll(iLayerSystem);
}

bool ScriptHost::HasLayerPanel()
{
    return ScriptLayerPanel() != nullptr;
}

void ScriptHost::CallLayerPanel(const char *pSlot)
{
    ScriptInvokeLayerPanel(*this, pSlot);
}

// The slot is matched by the type names given to Q_ARG as well as by its own name. A slot declared
// with another parameter type is not found and is reported in the log.
void ScriptHost::CallLayerPanel(const char *pSlot, QAction *pAction)
{
    ScriptInvokeLayerPanel(*this, pSlot, Q_ARG(QAction *, pAction));
}

void ScriptHost::CallLayerPanel(const char *pSlot, float fValue)
{
    ScriptInvokeLayerPanel(*this, pSlot, Q_ARG(float, fValue));
}

void ScriptHost::CallLayerPanel(const char *pSlot, float fFirst, float fSecond)
{
    ScriptInvokeLayerPanel(*this, pSlot, Q_ARG(float, fFirst), Q_ARG(float, fSecond));
}

void ScriptHost::CreatePaintLayer(const QString &sName, int iBits, int iSize, const QString &sChannel,
                                  const QString &sFormat)
{
    // The player has refreshed the panels before.
    if (CombinedLayerDialog *pPanel = CombinedLayerDialog::Current())
        pPanel->CreatePaintLayer(sName, iBits, iSize, sChannel, sFormat);
}

void ScriptHost::ImportPaintLayer(const QString &sFileName, const QString &sChannel)
{
    // Called on the panel's class directly, not by slot name, so nothing is logged when no panel
    // exists.
    if (CombinedLayerDialog *pPanel = CombinedLayerDialog::Current())
        pPanel->ImportPaintLayer(sFileName, sChannel);
}

void ScriptHost::ExportPaintLayer(const QString &sFileName, const QString &sFormat)
{
    if (CombinedLayerDialog *pPanel = CombinedLayerDialog::Current())
        pPanel->ExportPaintLayer(sFileName, sFormat);
}

void ScriptHost::SelectTextureLayer(const QString &, int) {}

void ScriptHost::SetPaintLayerVisible(bool bVisible)
{
    // A layer hidden moves its tiles from the graphics card into memory, which reads them back.
    if (kalvex::Layer *pLayer = kalvex::detail::InterfaceServices::Current().ActivePaintLayer())
    {
        // Has to be created before the visibility changes and to live until SetVisible has
        // returned. It is made only when there is a layer to change.
        const kalvex::detail::ViewContextScope cContext;
        pLayer->SetVisible(bVisible);
    }
}

void ScriptHost::RenamePaintLayer(const QString &sName)
{
    kalvex::Layer *pLayer = kalvex::detail::InterfaceServices::Current().ActivePaintLayer();
    if (!pLayer)
        return;
    // The layer comes from the interface services and the material from the active geometry, so
    // the two are looked up separately. The name is changed by the operation, not here, which
    // makes the renaming undoable.
    Operations::PaintLayerOperation cRename(ScriptActiveMaterial(), pLayer->Container(), pLayer, 11, sName, true, 1.0f);
    ScriptStore(cRename);
}

void ScriptHost::SelectPaintLayer(const QString &sLayer, const QString &sChannel)
{
    Interface *pInterface = Interface::Current();
    kalvex::TexturePool *pPool = pInterface ? pInterface->PaintLayerByName(sLayer, sChannel) : nullptr;
    // Past this test the interface is known to exist too, since the lookup gives null without one.
    if (!pPool)
        return;
    auto *pLayer = dynamic_cast<kalvex::Layer *>(pPool);
    pInterface->SetActivePaintLayer(pLayer);
    // The render mode is the channel's, which holds the layer: a layer has none of its own.
    auto *pContainer = pLayer ? dynamic_cast<kalvex::TexturePool *>(pLayer->Container()) : nullptr;
    // Nothing is set or redrawn when the channel is already in mode 1, so selecting one layer
    // after another in the same channel costs no extra redraw.
    if (pContainer && pContainer->RenderMode() != 1)
    {
        pContainer->SetRenderMode(1);
        Redraw();
    }
}

void ScriptHost::SetPaintLayerBlendMode(const QString &sMode)
{
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(kalvex::detail::InterfaceServices::Current().ActivePaintLayer());
    kalvex::TextureMixer *pMixer = pPool ? pPool->Mixer() : nullptr;
    if (!pMixer)
        return;
    // The position in the mixer's list is the number of the mode. The first equal name is taken,
    // and a name the mixer does not have leaves the layer unchanged.
    for (unsigned i = 0; i < pMixer->BlendModeCount(); ++i)
        if (pMixer->BlendModeName(int(i)) == sMode)
        {
            // Setting the mode it already has causes no repaint. If the name is found at 3 and the
            // layer is at 3, the method just returns.
            if (int(i) != pPool->BlendMode())
            {
                pPool->SetBlendMode(int(i));
                if (kalvex::SceneView *pView = ScriptView())
                    pView->update();
                Redraw();
            }
            return;
        }
}

void ScriptHost::MovePaintLayer(const QString &sMaterial, const QString &sContainer, const QString &sLayer)
{
    // The layer to move is the active one, so a script has to select it first. The three names
    // describe the destination only.
    kalvex::Layer *pMoved = kalvex::detail::InterfaceServices::Current().ActivePaintLayer();
    kalvex::Material *pMaterial = nullptr;
    // Searches the list of all nodes, not just the active geometry's material, and stops at the
    // first material of that name.
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode && !pMaterial; pNode = pNode->Next())
        if (auto *pCandidate = dynamic_cast<kalvex::Material *>(pNode); pCandidate && pCandidate->Name() == sMaterial)
            pMaterial = pCandidate;
    if (!pMoved || !pMaterial)
        return;
    // The last channel and layer of the names win; none when absent.
    kalvex::LayerContainer *pTarget = nullptr;
    kalvex::Layer *pAfter = nullptr;
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
    {
        kalvex::TexturePool *pChannel = pMaterial->Texture(i);
        auto *pContainer = dynamic_cast<kalvex::LayerContainer *>(pChannel);
        // A texture counts as the destination only if it can hold layers and also has the given
        // name.
        if (!pContainer || pChannel->Name() != sContainer)
            continue;
        pTarget = pContainer;
        for (unsigned j = 0; j < pContainer->LayerCount(); ++j)
            if (kalvex::Layer *pLayer = pContainer->Layer(j); pLayer && static_cast<const kalvex::Node *>(pLayer)->Name() == sLayer)
                pAfter = pLayer;
    }
    Operations::PaintLayerOperation cMove(pMaterial, pMoved->Container(), pMoved, pTarget, pAfter, nullptr);
    // The move itself happens here, when the operation is executed. Up to this point nothing in
    // the material has been changed.
    ScriptStore(cMove);
}

void ScriptHost::SetViewportFilterVisible(const QString &sName, bool bVisible)
{
    kalvex::ViewPort *pView = kalvex::Kernel()->ViewPort();
    if (!pView)
        return;
    // There is no early exit: if two filters have the same name, both are switched.
    for (unsigned i = 0; i < pView->FilterCount(); ++i)
        if (kalvex::ViewPortFilter *pFilter = pView->Filter(i); pFilter && pFilter->Name() == sName)
            pFilter->SetVisible(bVisible);
}

void ScriptHost::AddViewportFilter(const QString &sClassName)
{
    // The filter is added to the current view by its class name, whereas SetViewportFilterVisible
    // finds filters in the kernel's viewport by their own name.
    if (kalvex::SceneView *pView = ScriptView())
        pView->AddFilterByName(sClassName);
}

} // namespace GUI
