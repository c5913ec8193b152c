// The switches of the current tool's options: the stencil's visibility, the stamp, steady
// stroke, the facing-angle falloff, stamp randomising, the painting colour and the mirror
// mode. A built-in brush entry keeps these options itself; a plug-in tool keeps them in its
// brush operation, so each switch asks which of the two is in use first.
#include "BrushOperation.h"
#include "Color.h"
#include "Kernel.h"
#include "Scene.h"
#include "brush/Brush.h"
#include "brush/Stamp.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/MTray.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "render/ActiveCamera.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

namespace GUI {
namespace BrushOptionBlocks {

/// The first open properties dialog shows the kind for the target.
void ShowPropertiesType(const char *pKind, kalvex::Node *pTarget)
{
    const QList<PropertiesDialog *> &aDialogs = PropertiesDialog::OpenDialogs();
    // With no dialog open this does nothing, so the blocks call it without checking first.
    if (!aDialogs.isEmpty())
        aDialogs.front()->ShowType(QString::fromLatin1(pKind), pTarget);
}

void RefreshBrushProperties()
{
    ShowPropertiesType("Brush", nullptr);
}

/// The answer of a state query.
void Answer(Interface &cInterface, const char *pName, bool bState)
{
    // A block can only return a Function pointer, so the state travels back through the interface,
    // filed under the name that the block is registered with.
    cInterface.SetQueriedFunction(QString::fromLatin1(pName), bState);
}

// A file name alone is not enough: a stencil whose image is missing counts as hidden even while
// its visible flag is set.
bool StencilShown(const kalvex::Stencil &cStencil)
{
    return !cStencil.m_sFile.Value().isEmpty() && cStencil.StencilImage() && cStencil.Visible();
}

Function *ToggleStencilVisibility(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    kalvex::XCamera *pCamera = kalvex::ActiveXCamera();
    kalvex::Stencil *pStencil = pCamera ? pCamera->Stencil() : nullptr;
    if (!pInterface)
        return nullptr;
    // A query changes nothing and is answered even without a camera or stencil, in which case the
    // answer is false.
    if (eKind == FunctionEvent::Query)
    {
        Answer(*pInterface, "Toggle stencil visibility", pStencil && StencilShown(*pStencil));
        return nullptr;
    }
    // Past this check pStencil is set, and since it came from pCamera the camera is set too, so
    // the redraw request below needs no test of its own.
    if (!IsStart(eKind) || !pStencil || pStencil->m_sFile.Value().isEmpty() || !pStencil->StencilImage())
        return nullptr;
    MTray::ShowItemChecked(QStringLiteral("Stencil"), pStencil->m_sFile.Value(), false);
    // The new state is worked out once, before SetVisible changes what Visible() returns; the
    // stencil and its "State" attribute then get the same value.
    const bool bVisible = !pStencil->Visible();
    pStencil->SetVisible(bVisible);
    // "State" announces the new visibility to those who follow the stencil.
    if (auto *pState = dynamic_cast<kalvex::AttributeInstance<bool> *>(pStencil->AttributeByName(QStringLiteral("State"))))
        pState->SetValue(bVisible, 0);
    // Only a plug-in tool's running operation is told of the mask change; for a built-in brush
    // this step is skipped.
    if (!pInterface->IsBuiltInBrush())
        if (kalvex::BrushOperation *pOperation = pInterface->ActiveBrushOperation())
            pOperation->OnMaskChanged(kalvex::BrushOperation::mtStencil);
    pStencil->UpdateMatrix();
    pCamera->RequestRedraw();
    ShowPropertiesType("Stencil", nullptr);
    return nullptr;
}

Function *ToggleStamp(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    ::Stamp *pStamp = pInterface ? pInterface->StampEntry() : nullptr;
    // Without a stamp entry even a query gets no answer, whereas an entry without an image answers
    // false below.
    if (!pStamp)
        return nullptr;
    if (eKind == FunctionEvent::Query)
    {
        Answer(*pInterface, "Toggle stamp", pStamp->StampImage() && pStamp->m_bInUse);
        return nullptr;
    }
    if (!IsStart(eKind) || !pStamp->StampImage())
        return nullptr;
    // The entry's flag is the state that queries read, so it flips first and the tool in use is
    // then handed the result. With a plug-in tool that has no active operation, the flag is all
    // that changes.
    pStamp->m_bInUse = !pStamp->m_bInUse;
    if (pInterface->IsBuiltInBrush())
        pInterface->CurrentBrush()->SetStampImage(pStamp->m_bInUse, QString());
    else if (kalvex::BrushOperation *pOperation = pInterface->ActiveBrushOperation())
        pOperation->SetStamp(pStamp->m_bInUse, QString());
    RefreshBrushProperties();
    return nullptr;
}

Function *ToggleSteadyStroke(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return nullptr;
    if (eKind == FunctionEvent::Query)
    {
        Answer(*pInterface, "Toggle steady stroke", pInterface->UsesSteadyStroke());
        return nullptr;
    }
    if (!IsStart(eKind))
        return nullptr;
    // The state is read through the interface but written to whichever of the brush entry or the
    // operation is in use.
    const bool bOn = !pInterface->UsesSteadyStroke();
    // The operation's setter takes the switch and the distance together, so the current distance
    // is passed back along with the new state. A plug-in tool without an active operation keeps
    // its setting, though the page is still refreshed.
    if (pInterface->IsBuiltInBrush())
        pInterface->CurrentBrush()->m_bLazyMouse = bOn;
    else if (kalvex::BrushOperation *pOperation = pInterface->ActiveBrushOperation())
        pOperation->SetSteadyStroke(bOn, pInterface->SteadyStrokeDistance());
    RefreshBrushProperties();
    return nullptr;
}

/// Flips the brush entry's own flag whatever the tool kind.
Function *SetSteadyStroke(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    ::Brush *pBrush = pInterface ? pInterface->CurrentBrush() : nullptr;
    if (!pBrush || !IsStart(eKind))
        return nullptr;
    // Reads the flag it writes, where ToggleSteadyStroke goes by UsesSteadyStroke().
    pBrush->m_bLazyMouse = !pBrush->m_bLazyMouse;
    ShowPropertiesType("Brush", pBrush);
    return nullptr;
}

/// A switch that only a plug-in tool's operation has; the brush entry answers false.
FunctionBlock OperationSwitch(const char *pName, bool (Interface::*fState)() const,
                              void (kalvex::BrushOperation::*fSet)(bool))
{
    // One body serves several switches through the two member pointers: fState reads from the
    // interface, fSet writes to the operation. The name is captured as a bare pointer, so it must
    // outlive the block, as a string literal does.
    return [pName, fState, fSet](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        if (!pInterface)
            return nullptr;
        if (eKind == FunctionEvent::Query)
        {
            Answer(*pInterface, pName, (pInterface->*fState)());
            return nullptr;
        }
        if (!IsStart(eKind))
            return nullptr;
        // A press with a built-in brush, or with no active operation, sets nothing and only
        // refreshes the page.
        if (!pInterface->IsBuiltInBrush())
            if (kalvex::BrushOperation *pOperation = pInterface->ActiveBrushOperation())
                (pOperation->*fSet)(!(pInterface->*fState)());
        RefreshBrushProperties();
        return nullptr;
    };
}

Function *OpenColorChooser(EventHandler &, FunctionEvent eKind)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface || !IsStart(eKind))
        return nullptr;
    kalvex::BrushOperation *pOperation = pInterface->ActiveBrushOperation();
    // The cast gives null both when the operation has no "paintcolor" attribute and when that
    // attribute holds something other than a colour. Either case, like having no operation, ends
    // in the message below.
    auto *pColor = pOperation ? dynamic_cast<kalvex::AttributeInstance<kalvex::Color> *>(
                                    pOperation->AttributeByID(QStringLiteral("paintcolor")))
                              : nullptr;
    if (!pColor)
    {
        pInterface->ShowHUDMessage(
            15, tr("The currently selected brush does not use color."), QString());
        return nullptr;
    }
    const kalvex::Color &cValue = pColor->Value();
    QColor cInitial;
    cInitial.setRgbF(cValue.r, cValue.g, cValue.b, cValue.a);
    // The button is a local that exists only for this call, to open its chooser. It receives the
    // starting colour and the names of the attribute, operation and class, not a pointer to the
    // attribute.
    ColorButton cButton(cInitial, pColor->Name(), pOperation->Name(), pOperation->RuntimeClass()->Name(),
                        nullptr);
    cButton.ShowChooser();
    return nullptr;
}

/// Sets the mode, or switches mirroring off when the mode is already set (0 always sets 0).
FunctionBlock Mirror(int iMode)
{
    return [iMode](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        if (!pInterface || !IsStart(eKind))
            return nullptr;
        // With iMode 4, a press in mode 0 or 5 sets 4, and a second press goes back to 0.
        pInterface->SetMirrorMode(pInterface->MirrorMode() == iMode ? 0 : iMode);
        pInterface->ShowHUDMessage(10, QString(), QString());
        if (pInterface->IsBuiltInBrush())
            RefreshBrushProperties();
        return nullptr;
    };
}

} // namespace BrushOptionBlocks

// The names are the keys of the blocks. Those of switches that answer queries are repeated in
// their Answer calls, so both places must change together.
void AddBrushOptionBlocks(FunctionBlocks &cBlocks)
{
    using namespace BrushOptionBlocks;
    cBlocks.Add(QStringLiteral("Toggle stencil visibility"), &ToggleStencilVisibility);
    cBlocks.Add(QStringLiteral("Toggle stamp"), &ToggleStamp);
    cBlocks.Add(QStringLiteral("Toggle steady stroke"), &ToggleSteadyStroke);
    cBlocks.Add(QStringLiteral("Set Steady Stoke"), &SetSteadyStroke);
    cBlocks.Add(QStringLiteral("Toggle falloff"),
                OperationSwitch("Toggle falloff", &Interface::UsesFalloffBasedOnFacingAngle,
                                &kalvex::BrushOperation::SetFalloffBasedOnFacingAngle));
    cBlocks.Add(QStringLiteral("Toggle randomize"),
                OperationSwitch("Toggle randomize", &Interface::UsesStampRandomize, &kalvex::BrushOperation::SetStampRandomize));
    cBlocks.Add(QStringLiteral("Open Color Chooser Dialog"), &OpenColorChooser);
    // The five blocks share one mode, so choosing an axis replaces the previous one instead of
    // adding to it.
    cBlocks.Add(QStringLiteral("Mirror off"), Mirror(0));
    cBlocks.Add(QStringLiteral("Mirror X"), Mirror(4));
    cBlocks.Add(QStringLiteral("Mirror Y"), Mirror(5));
    cBlocks.Add(QStringLiteral("Mirror Z"), Mirror(6));
    cBlocks.Add(QStringLiteral("Mirror tangent"), Mirror(7));
}

} // namespace GUI
