// The functions that start a drag tool of their own: the one-drag manipulators of the first
// target geometry and the selection drags, brush-shaped or rectangular.
#include "Camera.h"
#include "GroupNode.h"
#include "Kernel.h"
#include "Manipulator.h"
#include "Preferences.h"
#include "Scene.h"
#include "brush/Brush.h"
#include "foundation/XTransformation.h"
#include "interaction/Brusher.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "interaction/RectangleSelector.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/functions/TargetGeometries.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"

namespace GUI {
namespace ManipulatorBlocks {

/// Handle length over the camera distance of a new manipulator.
constexpr float s_fScreenShare = 0.05f;

Function *Manipulate(int iMode)
{
    Interface *pInterface = Interface::Current();
    kalvex::XScene *pScene = CurrentScene();
    kalvex::Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
    if (!pInterface || !pScene || !pCamera)
        return nullptr;
    kalvex::XGeometry *pFirst = nullptr;
    ForEachTarget(*pInterface, *pScene, [&pFirst](kalvex::XGeometry &cGeometry) {
        if (!pFirst)
            pFirst = &cGeometry;
    });
    kalvex::XTransformation *pPlacement = pFirst ? pFirst->TransformationImpl() : nullptr;
    if (!pPlacement)
        return nullptr;
    const float fDistance = pCamera->Position().DistanceFrom(pPlacement->WorldPosition());
    // The new manipulator keeps the one it replaces and gives it back at its release.
    kalvex::Manipulator *pPrevious = pInterface->TakeCurrentManipulator();
    kalvex::Manipulator *pManipulator =
        kalvex::Manipulator::Create(pPlacement, iMode, s_fScreenShare * fDistance, kalvex::Manipulator::Free, pPrevious);
    pInterface->SetCurrentManipulator(pManipulator);
    RedrawActiveCamera();
    return dynamic_cast<Function *>(pManipulator);
}

/// The user chose brush-shaped face selection: the face selection brush is current and
/// "faceselectionmode" is 1.
bool SwapsSelectionTools()
{
    return EventHandler::SelectsFacesByRectangle();
}

Function *BrushSelection(int iMode)
{
    return new Brusher(iMode, false);
}

Function *RectangleSelection(int iMode)
{
    return new RectangleSelector(iMode);
}

} // namespace ManipulatorBlocks

void AddManipulatorBlocks(FunctionBlocks &cBlocks)
{
    using namespace ManipulatorBlocks;
    const std::pair<const char *, int> aManipulators[] = {
        {"Manipulate rotation", kalvex::Manipulator::mRotation},
        {"Manipulate position", kalvex::Manipulator::mPosition},
        {"Manipulate scale", kalvex::Manipulator::mScale},
        {"Manipulate pivot", kalvex::Manipulator::mPivot},
    };
    for (const auto &cEntry : aManipulators)
        cBlocks.Add(QString::fromLatin1(cEntry.first), [iMode = cEntry.second](EventHandler &, FunctionEvent eKind) {
            return IsStart(eKind) ? Manipulate(iMode) : nullptr;
        });

    // Each selection drag names its usual tool and the one it becomes when swapped.
    struct SelectionDrag
    {
        const char *m_pName;
        bool m_bRectangle;
        int m_iMode;
    };
    const SelectionDrag aDrags[] = {
        {"Draw inverse", false, 2},
        {"Rectangular select", true, 0},
        {"Rectangular unselect", true, 2},
        {"Rectangular toggle", true, 1},
    };
    for (const SelectionDrag &cDrag : aDrags)
        cBlocks.Add(QString::fromLatin1(cDrag.m_pName), [cDrag](EventHandler &, FunctionEvent eKind) -> Function * {
            if (!IsStart(eKind))
                return nullptr;
            const bool bRectangle = cDrag.m_bRectangle != SwapsSelectionTools();
            return bRectangle ? RectangleSelection(cDrag.m_iMode) : BrushSelection(cDrag.m_iMode);
        });
}

} // namespace GUI
