// The curve commands (create, finish, stroke along, close, duplicate) and the drags that
// move, rotate and scale the current curve, the active camera's stencil and its image plane.
// A drag hides the brush cursor while it is held and works on each cursor move with the
// change of the normalised cursor (dx, dy). While the stencil is hidden its drags steer the
// mask editor's canvas instead.
#include "ClassDesc.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "Preferences.h"
#include "Scene.h"
#include "Stream.h"
#include "brush/Operations/CurveOperation.h"
#include "foundation/TempFileName.h"
#include "interaction/CurveCommands.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "render/ActiveCamera.h"
#include "render/CameraPictureDrawing.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cmath>
#include <memory>

namespace GUI {
namespace CurveStencilBlocks {

float RotateSensitivity()
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return pPreferences ? pPreferences->stencilrotatesensitivity.Value() : 1.0f;
}

kalvex::NURBSCurve *CurrentCurve()
{
    return kalvex::detail::SceneServices::Current().ActiveCurve();
}

/// The cursor change of the drag: (dx, dy) in fractions of the view.
struct CursorChange
{
    float dx;
    float dy;
};

// The curve commands.

void ShowHUD(const char *pText)
{
    if (Interface *pInterface = Interface::Current())
        pInterface->ShowHUDMessage(15, tr(pText), QString());
}

Function *CreateCurve(EventHandler &, FunctionEvent eKind)
{
    if (IsStart(eKind))
        kalvex::detail::CreateNURBSCurve();
    return nullptr;
}

Function *FinishCurve(EventHandler &, FunctionEvent eKind)
{
    if (!IsStart(eKind))
        return nullptr;
    if (kalvex::NURBSCurve *pCurve = CurrentCurve())
        pCurve->m_bEditing = false;
    kalvex::detail::RepaintSceneViewNow();
    return nullptr;
}

Function *DrawOnCurve(EventHandler &, FunctionEvent eKind)
{
    if (!IsStart(eKind))
        return nullptr;
    kalvex::NURBSCurve *pCurve = CurrentCurve();
    if (!pCurve)
    {
        ShowHUD("You must select a curve in the Object List<br>and press <b>Enter</b> before using Stroke On Curve.");
        return nullptr;
    }
    // The stroke joins the step before it and keeps what can be redone.
    Operations::CurveOperation cStroke(pCurve, Operations::CurveOperation::StrokeAlongCurve);
    kalvex::detail::InterfaceServices::Current().StoreOperation(&cStroke, false, true, true);
    return nullptr;
}

Function *CloseCurve(EventHandler &, FunctionEvent)
{
    if (kalvex::NURBSCurve *pCurve = CurrentCurve())
        pCurve->Close();
    return nullptr;
}

std::unique_ptr<kalvex::Stream> NewStream()
{
    std::unique_ptr<kalvex::Node> pNode(kalvex::Kernel()->CreateClassInstance(kalvex::Stream::StaticClass()));
    auto *pStream = dynamic_cast<kalvex::Stream *>(pNode.get());
    if (!pStream)
        return nullptr;
    pNode.release();
    return std::unique_ptr<kalvex::Stream>(pStream);
}

/// The copy is made by writing the curve to a scratch file and reading it into a new curve,
/// so that it carries exactly what a saved scene would. The curve is taken out of its parent
/// while it is written, so the record holds no tree links. The scratch file is removed
/// afterwards: nobody reads it again.
Function *DuplicateCurve(EventHandler &, FunctionEvent eKind)
{
    kalvex::NURBSCurve *pCurve = CurrentCurve();
    if (!IsStart(eKind) || !pCurve)
        return nullptr;
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    const QString sFile = kalvex::TempFileName(pPreferences ? pPreferences->temppath.Value() : QString(), QStringLiteral("tmp"));
    if (sFile.isEmpty())
        return nullptr;
    struct RemoveScratch
    {
        const QString &m_sFile;
        ~RemoveScratch() { QFile::remove(m_sFile); }
    } cRemove{sFile};

    {
        std::unique_ptr<kalvex::Stream> pOut = NewStream();
        if (!pOut)
            return nullptr;
        pOut->Open(sFile, true);
        kalvex::TreeNode *pParent = pCurve->Parent();
        if (pParent)
            pParent->RemoveChild(pCurve);
        try
        {
            pCurve->Serialize(*pOut);
        }
        catch (...) // the curve goes back to its place whatever the failure, which passes on
        {
            if (pParent)
                pParent->AddChild(pCurve);
            throw;
        }
        if (pParent)
            pParent->AddChild(pCurve);
        pOut->Close();
    }

    kalvex::detail::InterfaceServices::Current().SetCurveEditor(nullptr);
    auto *pCopy = new kalvex::NURBSCurve(2, true);
    std::unique_ptr<kalvex::Stream> pIn = NewStream();
    if (!pIn)
    {
        delete pCopy;
        return nullptr;
    }
    pIn->Open(sFile, false);
    try
    {
        pCopy->Serialize(*pIn);
    }
    catch (...) // a copy that could not be read is not added; the failure passes on
    {
        delete pCopy;
        throw;
    }
    kalvex::detail::SceneServices::Current().AddCurve(pCopy, nullptr);
    pCopy->m_aPosition[0] += 10.0f;
    pCopy->m_aPosition[1] += 10.0f;
    kalvex::detail::DialogServices &cDialogs = kalvex::detail::DialogServices::Current();
    cDialogs.RefreshSceneInfo();
    cDialogs.ShowType(QStringLiteral("Curve"), pCopy);
    kalvex::NURBSCurveEditor::MakeCurrent(pCopy);
    kalvex::detail::RepaintSceneViewNow();
    return nullptr;
}

/// The curve drags: without a current curve they say so (when they have a text).
FunctionBlock CurveDrag(void (*fChange)(kalvex::NURBSCurve &, const CursorChange &), const char *pMissing)
{
    return [fChange, pMissing](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        if (!pInterface)
            return nullptr;
        if (IsStart(eKind))
            pInterface->SetBrushCursorShown(false);
        if (eKind == FunctionEvent::Move)
        {
            if (kalvex::NURBSCurve *pCurve = CurrentCurve())
            {
                fChange(*pCurve, {pInterface->CursorDX(), pInterface->CursorDY()});
                kalvex::detail::RepaintSceneViewNow();
            }
            else if (pMissing)
                ShowHUD(pMissing);
        }
        if (IsStop(eKind))
            pInterface->SetBrushCursorShown(true);
        return nullptr;
    };
}

/// The offset is in pixels: a whole view's width of cursor travel moves it by 1000.
void MoveCurve(kalvex::NURBSCurve &cCurve, const CursorChange &c)
{
    cCurve.m_aPosition[0] += 1000.0f * c.dx;
    cCurve.m_aPosition[1] += 1000.0f * c.dy;
}

void RotateCurve(kalvex::NURBSCurve &cCurve, const CursorChange &c)
{
    cCurve.m_fRotation += (c.dy + c.dx) * RotateSensitivity() / 10.0f;
}

void ScaleCurve(kalvex::NURBSCurve &cCurve, const CursorChange &c)
{
    cCurve.m_fScale *= std::pow(10.0f, c.dy + c.dx);
}

// The stencil drags.

kalvex::Stencil *CameraStencil()
{
    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    return pCamera ? pCamera->Stencil() : nullptr;
}

/// Sets the attribute on every mask editor of the user-visible name.
void SetOnMaskEditors(const QString &sAttribute, const QString &sValue)
{
    const kalvex::ClassDesc *pClass = kalvex::ClassDesc::ByName(QStringLiteral("MaskEditor"));
    if (!pClass)
        return;
    const QString sName = tr("Mask Editor");
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        if (pNode->IsKindOf(pClass) && pNode->Name(pClass) == sName)
            Interface::SetAttributeByName(pNode, sAttribute, sValue);
}

QString Number(float fValue)
{
    return QString::number(double(fValue), 'g', 6);
}

/// The stencil's own change while it is shown, or the canvas's while it is hidden.
FunctionBlock StencilDrag(void (*fShown)(kalvex::Stencil &, const CursorChange &), QString (*fCanvas)(const CursorChange &))
{
    return [fShown, fCanvas](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        if (!pInterface)
            return nullptr;
        kalvex::Stencil *pStencil = CameraStencil();
        if (IsStart(eKind))
            pInterface->SetBrushCursorShown(false);
        if (eKind == FunctionEvent::Move && pStencil)
        {
            const CursorChange c{pInterface->CursorDX(), pInterface->CursorDY()};
            if (pStencil->Visible())
            {
                fShown(*pStencil, c);
                pStencil->UpdateMatrix();
                kalvex::detail::RequestStencilRepaint();
                pInterface->DrawToolOverlay(0);
            }
            else
                SetOnMaskEditors(QStringLiteral("Navigation"), fCanvas(c));
        }
        if (IsStop(eKind))
        {
            pInterface->SetBrushCursorShown(true);
            if (pStencil && !pStencil->Visible())
                SetOnMaskEditors(QStringLiteral("CanvasTransformation"), QStringLiteral("true"));
        }
        return nullptr;
    };
}

float RotationChange(const CursorChange &c)
{
    return (c.dy + c.dx) * RotateSensitivity() / 10.0f;
}

float ScaleFactor(const CursorChange &c)
{
    return std::pow(10.0f, c.dy + c.dx);
}

void RotateStencil(kalvex::Stencil &cStencil, const CursorChange &c)
{
    cStencil.m_fRotation.SetValue(cStencil.m_fRotation.Value() + RotationChange(c), 0);
}

/// Screen space: right and up move the picture right and up.
void MoveStencil(kalvex::Stencil &cStencil, const CursorChange &c)
{
    const kalvex::Vector cAt = cStencil.m_cTranslation.Value();
    cStencil.m_cTranslation.SetValue(kalvex::Vector(cAt.x + 2.0f * c.dx, cAt.y - 2.0f * c.dy, cAt.z), 0);
}

void ScaleStencil(kalvex::Stencil &cStencil, const CursorChange &c)
{
    cStencil.m_fScale.SetValue(cStencil.m_fScale.Value() * ScaleFactor(c), 0);
}

QString RotateCanvas(const CursorChange &c)
{
    return QStringLiteral("%1;1.0;0.0;0.0").arg(Number(RotationChange(c)));
}

QString MoveCanvas(const CursorChange &c)
{
    return QStringLiteral("0.0;1.0;%1;%2").arg(Number(2.0f * c.dx), Number(-2.0f * c.dy));
}

QString ScaleCanvas(const CursorChange &c)
{
    return QStringLiteral("0.0;%1;0.0;0.0").arg(Number(ScaleFactor(c)));
}

// The image plane drags.

FunctionBlock ImagePlaneDrag(void (*fChange)(kalvex::XCamera &, kalvex::ImagePlane &, const CursorChange &))
{
    return [fChange](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        if (!pInterface)
            return nullptr;
        if (IsStart(eKind))
            pInterface->SetBrushCursorShown(false);
        kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
        kalvex::ImagePlane *pPlane = pCamera ? pCamera->ImagePlane() : nullptr;
        if (eKind == FunctionEvent::Move && pPlane && pPlane->Visible())
        {
            fChange(*pCamera, *pPlane, {pInterface->CursorDX(), pInterface->CursorDY()});
            pCamera->RequestRedraw();
        }
        if (IsStop(eKind))
            pInterface->SetBrushCursorShown(true);
        return nullptr;
    };
}

void RotateImagePlane(kalvex::XCamera &, kalvex::ImagePlane &cPlane, const CursorChange &c)
{
    RotateStencil(cPlane, c);
    cPlane.UpdateMatrix();
}

/// The cursor's change is undone through the view's own 2D zoom, rotation and pan, so that
/// the plane follows the cursor however the view is turned.
void MoveImagePlane(kalvex::XCamera &cCamera, kalvex::ImagePlane &cPlane, const CursorChange &c)
{
    kalvex::Matrix cInverse = cCamera.ViewTransform2D();
    cInverse.Invert();
    const kalvex::Vector cStep = cInverse.Transform(kalvex::Vector(2.0f * c.dx, -2.0f * c.dy, 0.0f), 1.0f);
    const kalvex::Vector cAt = cPlane.m_cTranslation.Value();
    cPlane.m_cTranslation.SetValue(kalvex::Vector(cAt.x + cStep.x, cAt.y + cStep.y, cAt.z), 0);
    cPlane.UpdateMatrix();
}

void ScaleImagePlane(kalvex::XCamera &, kalvex::ImagePlane &cPlane, const CursorChange &c)
{
    ScaleStencil(cPlane, c);
    cPlane.UpdateMatrix();
}

/// The depth changes in proportion to the aim distance, as a dolly would, and never goes
/// behind the camera's near plane.
void ZoomImagePlane(kalvex::XCamera &cCamera, kalvex::ImagePlane &cPlane, const CursorChange &c)
{
    const float fDistance = (cCamera.Position() - cCamera.m_cAim.Value()).Length();
    const float fDepth = cPlane.m_fDepth.Value() + fDistance * (c.dy + c.dx) * cCamera.DollySensitivity();
    cPlane.m_fDepth.SetValue(std::max(fDepth, 0.0f), 0);
}

} // namespace CurveStencilBlocks

void AddCurveStencilBlocks(FunctionBlocks &cBlocks)
{
    using namespace CurveStencilBlocks;
    cBlocks.Add(QStringLiteral("Create NURBS curve"), &CreateCurve);
    cBlocks.Add(QStringLiteral("Finish curve"), &FinishCurve);
    cBlocks.Add(QStringLiteral("Draw on curve"), &DrawOnCurve);
    cBlocks.Add(QStringLiteral("Close curve"), &CloseCurve);
    cBlocks.Add(QStringLiteral("Duplicate curve"), &DuplicateCurve);
    cBlocks.Add(QStringLiteral("Curve move"),
                CurveDrag(&MoveCurve, "You must select a curve in the Object List<br>before you can move it."));
    cBlocks.Add(QStringLiteral("Curve rotate"),
                CurveDrag(&RotateCurve, "You must select a curve in the Object List<br>before you can rotate it."));
    cBlocks.Add(QStringLiteral("Curve scale"),
                CurveDrag(&ScaleCurve, "You must select a curve in the Object List<br>before you can scale it."));
    cBlocks.Add(QStringLiteral("Curve scale 2"), CurveDrag(&ScaleCurve, nullptr));
    cBlocks.Add(QStringLiteral("Stencil rotate"), StencilDrag(&RotateStencil, &RotateCanvas));
    cBlocks.Add(QStringLiteral("Stencil move"), StencilDrag(&MoveStencil, &MoveCanvas));
    cBlocks.Add(QStringLiteral("Stencil scale"), StencilDrag(&ScaleStencil, &ScaleCanvas));
    cBlocks.Add(QStringLiteral("Stencil scale 2"), StencilDrag(&ScaleStencil, &ScaleCanvas));
    cBlocks.Add(QStringLiteral("Image plane rotate"), ImagePlaneDrag(&RotateImagePlane));
    cBlocks.Add(QStringLiteral("Image plane move"), ImagePlaneDrag(&MoveImagePlane));
    cBlocks.Add(QStringLiteral("Image plane scale"), ImagePlaneDrag(&ScaleImagePlane));
    cBlocks.Add(QStringLiteral("Image plane zoom"), ImagePlaneDrag(&ZoomImagePlane));
}

} // namespace GUI
