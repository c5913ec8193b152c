// The brush page's slots that act on one control or one command each.
#include "gui/brushes/BrushProperties.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "LogFile.h"
#include "NURBSCurve.h"
#include "Preferences.h"
#include "Scene.h"
#include "Vector.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "brush/Stamp.h"
#include "gui/brushes/BrushPageControls.h"
#include "CurveEditor.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/MTray.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace GUI {
namespace {

::Brush *ActionBrush()
{
    // Null without an interface or without a brush. A brush therefore also proves that
    // Interface::Current() is not null, and the slots below use it on that ground without a test
    // of their own.
    Interface *pInterface = Interface::Current();
    return pInterface ? pInterface->CurrentBrush() : nullptr;
}

// Writes the changed copy of the brush's stamp configuration back, with its change event.
template <class Change>
void ChangeStampConfiguration(::Brush &cBrush, Change fChange)
{
    // fChange works on a copy, so whatever it leaves alone goes back unchanged.
    kalvex::StampConfiguration cConfiguration = cBrush.m_aStampConfiguration.Value();
    fChange(cConfiguration);
    cBrush.m_aStampConfiguration.SetValue(cConfiguration, 0);
}

} // namespace

void BrushProperties::SetBrushSize(float fValue)
{
    if (m_bRefreshing)
        return;
    ::Brush *pBrush = ActionBrush();
    if (!pBrush)
        return;
    // The control shows display units while the brush stores internal ones: with a factor of 2, an
    // entry of 10 becomes 5.
    const float fSize = fValue / detail::UnitFactor();
    // A size above the maximum raises the maximum instead of being cut down: 8 against a maximum
    // of 5 makes both 8. The page is refreshed only in this case, not on every change of size.
    if (fSize > pBrush->m_fMaxSize)
    {
        pBrush->m_fMaxSize = fSize;
        Refresh();
    }
    Interface *pInterface = Interface::Current();
    pInterface->SetBrushSize(fSize);
    pInterface->DrawToolOverlay(1, 0);
}

void BrushProperties::SetBrushStrength(float fValue)
{
    if (m_bRefreshing)
        return;
    ::Brush *pBrush = ActionBrush();
    if (!pBrush)
        return;
    // Strength is converted with the same unit factor as size.
    const float fStrength = fValue / detail::UnitFactor();
    if (fStrength > pBrush->m_fMaxStrength)
        pBrush->m_fMaxStrength = fStrength;
    Interface *pInterface = Interface::Current();
    pInterface->SetBrushStrength(fStrength);
    pInterface->DrawToolOverlay(1, 0);
    // Unlike SetBrushSize, this refreshes on each change, and only after the interface has
    // received the new strength.
    Refresh();
}

void BrushProperties::OnSizeReset()
{
    if (::Brush *pBrush = ActionBrush())
    {
        // The current size becomes the maximum, which can lower it; SetBrushSize raises it again
        // once a larger size is entered.
        pBrush->m_fMaxSize = Interface::Current()->BrushSize();
        Refresh();
    }
}

void BrushProperties::OnStrengthReset()
{
    if (::Brush *pBrush = ActionBrush())
    {
        // Works as OnSizeReset does, for the strength.
        pBrush->m_fMaxStrength = Interface::Current()->BrushStrength();
        Refresh();
    }
}

void BrushProperties::BrushChangeStart()
{
    // The brush is not used itself; the test ensures that there is an interface to call.
    if (ActionBrush())
        Interface::Current()->ExecuteFunction(QStringLiteral("Change brush"));
}

void BrushProperties::BrushChangeEnd()
{
    if (ActionBrush())
        Interface::Current()->Events().Release(false);
}

void BrushProperties::OnActive()
{
    // The switch set by a refresh shows the stamp's state; it must not switch it again (nor
    // replace a stamp just chosen by the default one).
    if (m_bRefreshing)
        return;
    ::Brush *pBrush = ActionBrush();
    Interface *pInterface = Interface::Current();
    // The order matters: pInterface may be null, and the brush test in front keeps it from being
    // used then.
    if (!pBrush || !pInterface->OverlayStamp())
        return;
    ::Stamp *pStamp = pInterface->OverlayStamp();
    const bool bUse = m_pUseStamp->isChecked();
    pStamp->m_bInUse = bUse;
    pBrush->SetStampImage(bUse, QString());
    // The tool's own stamp settings: a tool of a brush class keeps them in its operation.
    if (bUse && pInterface->StampConfig().m_sFileName.isEmpty())
        pInterface->SetStamp(QStringLiteral("Stamps/bw_brickTile.tif"));
    // The overlay stamp is fetched again because SetStamp has possibly put another in place, so
    // pStamp is not relied on for the message.
    kalvex::utils::LogFile::Log(
        QStringLiteral("Stamp %1\n").arg(pInterface->OverlayStamp() && pInterface->OverlayStamp()->m_bInUse
                                             ? QStringLiteral("activated")
                                             : QStringLiteral("deactivated")));
    // The view is redrawn only when a scene with an active camera exists.
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene(); pScene && pScene->ActiveCamera())
        Interface::Widgets().RedrawView();
}

void BrushProperties::OnStampRotate()
{
    ::Brush *pBrush = ActionBrush();
    if (!pBrush)
        return;
    ChangeStampConfiguration(*pBrush, [](kalvex::StampConfiguration &cConfiguration) {
        // Adds a quarter turn in radians and wraps at a full turn: from 0, the fourth call ends at
        // 0 again. One subtraction is enough because each step is smaller than a full turn.
        cConfiguration.m_fRotation += 1.5707964f;
        if (cConfiguration.m_fRotation >= 6.2831855f)
            cConfiguration.m_fRotation -= 6.2831855f;
    });
    // The stamp file is still the same although its picture has turned. Emptying the record of the
    // file last drawn marks the preview as not drawn, and this must happen before Refresh runs.
    m_oPreviewFile = QFileInfo(QString());
    Refresh();
}

void BrushProperties::OnStampFlipX()
{
    ::Brush *pBrush = ActionBrush();
    if (!pBrush)
        return;
    ChangeStampConfiguration(*pBrush, [](kalvex::StampConfiguration &cConfiguration) {
        // Toggles, so a second call restores the first state.
        cConfiguration.m_bFlipX = !cConfiguration.m_bFlipX;
    });
    m_oPreviewFile = QFileInfo(QString());
    Refresh();
}

void BrushProperties::OnStampFlipY()
{
    ::Brush *pBrush = ActionBrush();
    if (!pBrush)
        return;
    ChangeStampConfiguration(*pBrush, [](kalvex::StampConfiguration &cConfiguration) {
        cConfiguration.m_bFlipY = !cConfiguration.m_bFlipY;
    });
    // The flip leaves the file name as it was, so the preview record is emptied here as it is
    // after a rotation.
    m_oPreviewFile = QFileInfo(QString());
    Refresh();
}

void BrushProperties::OnBrowse()
{
    ::Brush *pBrush = ActionBrush();
    if (!pBrush)
        return;
    // This temporary image serves only to list the file extensions for the dialog; the unique_ptr
    // below frees it on every way out.
    kalvex::Node *pNode = kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass());
    std::unique_ptr<kalvex::Node> pOwned(pNode);
    QString sPatterns;
    // If the instance is null or no image, the pattern list stays empty and the filter text has
    // empty brackets.
    if (auto *pImage = dynamic_cast<kalvex::Image *>(pNode))
        sPatterns = pImage->AllSupportedExtensions(false, false, false, true, QStringLiteral(" "));
    const QString sFilter = tr("All image formats (%1)").arg(sPatterns.trimmed());
    kalvex::Preferences &cPreferences = *kalvex::Kernel()->Preferences();
    const QString sFile =
        kalvex::Kernel()->LoadFileDialog(tr("Choose an image file"), cPreferences.texturepath.Value(), sFilter);
    // A cancelled dialog leaves the brush and the stored folder as they were.
    if (sFile.isEmpty())
        return;
    // Only the folder is remembered, and the next call opens the dialog with it: "/maps/a.png"
    // stores "/maps".
    cPreferences.texturepath.SetValue(QFileInfo(sFile).path(), 0);
    pBrush->m_sThirdText = sFile;
    if (auto *pField = detail::Control<QLineEdit>(this, "ImageFile"))
        pField->setText(sFile);
}

void BrushProperties::OnImport()
{
}

void BrushProperties::OnStore()
{
}

// Values 1 to 3 choose the x, y or z axis, and 4 to 6 the same axes with the local flag set.
// Example: 5 gives bLocal true, axis 2 and the normal (0, 1, 0).
void BrushProperties::UpdateMirror(int iValue)
{
    if (!ActionBrush())
        return;
    ShowMirrorAxis(0);
    const bool bLocal = iValue >= 4 && iValue <= 6;
    const int iAxis = bLocal ? iValue - 3 : iValue;
    kalvex::Preferences &cPreferences = *kalvex::Kernel()->Preferences();
    cPreferences.mirrorlocal.SetValue(bLocal, kalvex::Attribute::tfSilent);
    // Value 0 stores 0, 7 stores -1 and the others 1. For 0 and 7 no axis matches, so the normal
    // written below is (0, 0, 0).
    cPreferences.mirrorplanes.SetValue(iAxis == 0 ? 0 : iAxis == 7 ? -1 : 1, kalvex::Attribute::tfSilent);
    const kalvex::Vector cNormal(iAxis == 1 ? 1.0f : 0.0f, iAxis == 2 ? 1.0f : 0.0f, iAxis == 3 ? 1.0f : 0.0f);
    kalvex::Store<kalvex::Vector> &aNormals = cPreferences.m_aMirrorNormals;
    // Only the first normal is replaced, and it is added if the list is empty; later entries stay.
    if (aNormals.ItemCount() == 0)
        aNormals.Add(cNormal);
    else
        aNormals[0u] = cNormal;
    Interface::Current()->ShowHUDMessage(10, QString(), QString(), QString());
}

void BrushProperties::ShowMirrorAxis(int iValue)
{
    if (ActionBrush())
        Interface::Current()->ShowMirrorAxis(iValue);
}

void BrushProperties::UpdateSelection(int iValue)
{
    ::Brush *pBrush = ActionBrush();
    if (!pBrush)
        return;
    kalvex::Preferences &cPreferences = *kalvex::Kernel()->Preferences();
    // Types 6 and 5 each have a preference of their own; for other types the value is ignored.
    if (pBrush->m_iOperationType == 6)
        cPreferences.faceselectionmode.SetValue(iValue, kalvex::Attribute::tfSilent);
    else if (pBrush->m_iOperationType == 5)
        cPreferences.objectselectionmode.SetValue(iValue, kalvex::Attribute::tfSilent);
}

void BrushProperties::UpdateDir(int iValue)
{
    ::Brush *pBrush = ActionBrush();
    if (!pBrush)
        return;
    // Other types store the position itself as the direction; type 3 translates it through the
    // table below.
    if (pBrush->m_iOperationType != 3)
    {
        pBrush->m_iDirection = iValue;
        return;
    }
    static const int s_aScreenDirections[] = {9, 1, 10, 11, 12};
    // Position 2 stores direction 10. A position outside the table leaves the direction unchanged.
    if (iValue >= 0 && iValue < 5)
        pBrush->m_iDirection = s_aScreenDirections[iValue];
}

void BrushProperties::UpdateOperation(int iValue)
{
    ::Brush *pBrush = ActionBrush();
    // iValue is a position in this table and not the type itself: 2 selects type 4. Positions
    // outside it, like a missing brush, change nothing.
    static const int s_aKinds[] = {1, 7, 4, 3, 6, 8, 12};
    if (pBrush && iValue >= 0 && iValue < 7)
        pBrush->m_iOperationType = s_aKinds[iValue];
}

void BrushProperties::OnFlood()
{
    if (ActionBrush())
        Interface::Current()->Flood(false);
}

void BrushProperties::OnFloodFromCamera()
{
    if (ActionBrush())
        Interface::Current()->Flood(true);
}

void BrushProperties::ResetFalloff()
{
    ::Brush *pBrush = ActionBrush();
    auto *pEditor = detail::Control<kalvex::CurveEditor>(this, "FalloffCurve");
    // The editor is handed the address of the brush's own curve, not a copy.
    if (pBrush && pEditor)
        pEditor->Init(&pBrush->Falloff());
}

void BrushProperties::DeleteCP()
{
    auto *pEditor = detail::Control<kalvex::CurveEditor>(this, "FalloffCurve");
    if (ActionBrush() && pEditor)
        pEditor->DeleteCP();
}

void BrushProperties::KeepFalloff()
{
    ::Brush *pBrush = ActionBrush();
    if (!pBrush)
        return;
    // The shared list owns this new curve object. Nothing checks for duplicates, so keeping the
    // same falloff twice adds two entries.
    auto pCopy = std::make_unique<kalvex::NURBSCurve>(3, false);
    *pCopy = pBrush->Falloff();
    kalvex::detail::SharedFalloffCurves().push_back(std::move(pCopy));
    // Repainting comes after the list has grown, so that the tray items are drawn from the new
    // state.
    MTray::RepaintItems(FalloffItem::s_sType);
}

// Looks through the whole scene for geometries with exactly two selected faces on their lowest
// subdivision level, and tries to set up a symmetry from each such pair.
void BrushProperties::SetTopology()
{
    if (!ActionBrush())
        return;
    int iCount = 0;
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
        {
            // Geometry of another class gives null here and is passed over by the test below.
            auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(pScene->Geometry(g));
            ::XSubdivisionLevel *pLevel = pGeometry ? pGeometry->GetLowestLevel() : nullptr;
            if (!pLevel || pLevel->SelectedFaceCount() != 2)
                continue;
            // -1 means that no selected face has been met yet. With faces 12 and 40 selected, the
            // loop stores 12 first and then calls InitSymmetry(12, 40), so each geometry adds at
            // most one to the count.
            int iFirst = -1;
            for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            {
                if (!pLevel->IsFaceSelected(f))
                    continue;
                if (iFirst < 0)
                    iFirst = int(f);
                else if (pLevel->InitSymmetry(unsigned(iFirst), f))
                    ++iCount;
            }
        }
    // The log gets the exact number, the status line only whether there was one. Without a scene
    // the count stays 0 and the user is told that none was found.
    kalvex::utils::LogFile::Log(QStringLiteral("%1 topological axes found.\n").arg(iCount));
    kalvex::detail::ApplicationServices::Current().SetStatus(
        iCount != 0 ? tr("Topological axis found.") : tr("No topological axis found."), 0);
}

void BrushProperties::MakeSymmetrical()
{
}

} // namespace GUI
