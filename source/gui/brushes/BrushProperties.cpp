/*
 * Sets up the brush page, turns mouse events on it into menus or the colour window, and writes its
 * controls back to the model. The constructor builds and connects the form before filling it.
 * Update copies the controls into the current brush, the overlay stamp, the interface and the
 * preferences, then calls Refresh to show the result. The brush is fetched anew for each event or
 * update, as the page holds no pointer to it.
 */
#include "gui/brushes/BrushProperties.h"

#include "Kernel.h"
#include "NURBSCurve.h"
#include "Preferences.h"
#include "brush/Brush.h"
#include "brush/Stamp.h"
#include "gui/brushes/BrushPageControls.h"
#include "CurveEditor.h"
#include "gui/dialogs/Dialog.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include "gui/brushes/BrushColorDialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

namespace GUI {

using detail::IsChecked;
using detail::SliderValue;

// A function pointer must match its type exactly and Open takes a plain widget, so a lambda
// without captures adapts the call. Close already fits.
void (*BrushProperties::s_pOpenColorDialog)(BrushProperties *, ::Brush *) = [](BrushProperties *pPage, ::Brush *pBrush) {
    BrushColorDialog::Open(pPage, pBrush);
};
void (*BrushProperties::s_pCloseColorDialog)() = &BrushColorDialog::Close;

namespace {

::Brush *PageBrush()
{
    Interface *pInterface = Interface::Current();
    return pInterface ? pInterface->CurrentBrush() : nullptr;
}

} // namespace

BrushProperties::BrushProperties(QWidget *pOwner) : PropertyList(pOwner)
{
    BuildForm();
    Connect();
    Refresh();
    Dialog::AssignWhatsThis(m_pOwner, this);
}

BrushProperties::~BrushProperties()
{
    // The colour window keeps the brush it was opened for and is no child of the page.
    if (s_pCloseColorDialog)
        s_pCloseColorDialog();
}

PropertiesDialog *BrushProperties::OwnerDialog() const
{
    // Null when the owner is another kind of widget; the callers then show no menu.
    return qobject_cast<PropertiesDialog *>(m_pOwner);
}

// Returning true ends the event here. A press on either store button is therefore swallowed even
// when there is no stamp image or brush to show a menu for.
bool BrushProperties::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    const bool bPress = pEvent->type() == QEvent::MouseButtonPress;
    if (pWatched == m_pStampStore && bPress)
    {
        Interface *pInterface = Interface::Current();
        ::Stamp *pStamp = pInterface ? pInterface->OverlayStamp() : nullptr;
        if (pStamp && pStamp->StampImage())
            if (PropertiesDialog *pDialog = OwnerDialog())
                pDialog->ShowTrayMenu(static_cast<QMouseEvent *>(pEvent)->globalPosition().toPoint(),
                                      QStringLiteral("Stamp"), pStamp, true);
        return true;
    }
    if (pWatched == m_pFalloffStore && bPress)
    {
        if (::Brush *pBrush = PageBrush())
            if (PropertiesDialog *pDialog = OwnerDialog())
                pDialog->ShowTrayMenu(static_cast<QMouseEvent *>(pEvent)->globalPosition().toPoint(),
                                      QStringLiteral("Falloff"), &pBrush->Falloff(), true);
        return true;
    }
    // Comparing the class name exactly picks plain frames only. A cast to QFrame would also accept
    // derived widgets such as labels.
    if (pEvent->type() == QEvent::MouseButtonRelease && qstrcmp(pWatched->metaObject()->className(), "QFrame") == 0)
    {
        if (::Brush *pBrush = PageBrush(); pBrush && s_pOpenColorDialog)
            s_pOpenColorDialog(this, pBrush);
        return true;
    }
    return PropertyList::eventFilter(pWatched, pEvent);
}

void BrushProperties::Update()
{
    // Refresh sets the controls one by one and their signals arrive here; without this test a
    // half-filled page would be copied into the brush.
    if (m_bRefreshing)
        return;
    Interface *pInterface = Interface::Current();
    ::Brush *pBrush = pInterface ? pInterface->CurrentBrush() : nullptr;
    if (!pBrush)
        return;
    kalvex::Kernel()->Log(QStringLiteral("BrushProperties::Update\n"));
    // The helpers give 0 or false for a control they do not find, and that value is written to the
    // brush. A control renamed in the form must be renamed here too.
    pBrush->SetBlurRadius(SliderValue(this, "BlurRadius"));
    pBrush->m_bPreventOverlap = IsChecked(this, "PreventOverlap");
    pBrush->m_iRadiusPercentage = int(SliderValue(this, "RadiusPercentage"));
    // Stored the other way round: a ticked box gives false.
    pBrush->m_bNotAllLayers = !IsChecked(this, "AffectAllLayers");
    pBrush->m_aChannels[0] = IsChecked(this, "ChRed");
    pBrush->m_aChannels[1] = IsChecked(this, "ChGreen");
    pBrush->m_aChannels[2] = IsChecked(this, "ChBlue");
    pBrush->m_aChannels[3] = IsChecked(this, "ChAlpha");
    pInterface->SetSnapToCurve(IsChecked(this, "SnapToCurve"), int(SliderValue(this, "SnapDistance")));
    // A slider value of 100 is stored as 0.5 here, and as 1 for the stroke quality below.
    pBrush->m_fLazyMouseDistance = SliderValue(this, "LazyMouseDistance") * 0.005f;
    pBrush->m_bLazyMouse = IsChecked(this, "LazyMouse");
    pBrush->m_bCurvedStroke = IsChecked(this, "CurvedStroke");
    pBrush->m_fStrokeQuality = SliderValue(this, "StrokeQuality") * 0.01f;
    pBrush->m_bOrientToSurface = IsChecked(this, "OrientToSurface");
    // For operation type 17 the brush keeps its flag, whatever the box shows.
    if (pBrush->m_iOperationType != 17)
        pBrush->m_bProjectThrough = IsChecked(this, "ProjectThrough");
    pBrush->m_bUpdatePlane = IsChecked(this, "UpdatePlane");
    pBrush->m_bWholeStroke = IsChecked(this, "WholeStroke");
    pBrush->m_bSmoothValues = IsChecked(this, "SmoothValues");
    pBrush->m_bSmoothAndPaint = IsChecked(this, "SmoothAndPaint");
    pBrush->m_iSizeBias = int(SliderValue(this, "MinSize"));
    pBrush->m_iStrengthBias = int(SliderValue(this, "MinStrength"));
    pBrush->m_bInverted = m_pInvertFunction->isChecked();
    // Inverted as well: a brush that remembers its size does not share it.
    pBrush->m_bSharedSize = !IsChecked(this, "RememberSize");
    kalvex::Kernel()->Preferences()->builduprate.SetValue(int(SliderValue(this, "BuildupRate")),
                                                          kalvex::Attribute::tfSilent);
    // A static member, so the switch applies to every curve editor and not just to this page's.
    kalvex::CurveEditor::s_bSnap = IsChecked(this, "Snap");

    // Changing a copy keeps the fields not set here, such as the rotation and the flips, and a
    // single SetValue then stores all changes together.
    kalvex::StampConfiguration cConfiguration = pBrush->m_aStampConfiguration.Value();
    cConfiguration.m_bRandomize = IsChecked(this, "Randomize");
    // These sliders hold whole numbers: 25 is stored as 0.25.
    cConfiguration.m_fPositionXJitter = float(m_pPositionJitter->value()) * 0.01f;
    cConfiguration.m_fPositionYJitter = float(m_pDummyJitter->value()) * 0.01f;
    cConfiguration.m_fStrengthJitter = float(m_pStrengthJitter->value()) * 0.01f;
    cConfiguration.m_fScaleJitter = float(m_pScaleJitter->value()) * 0.01f;
    cConfiguration.m_fRotateJitter = float(m_pRotateJitter->value()) * 0.01f;
    cConfiguration.m_bFlipRandomizeX = m_pFlipRandomizeX->isChecked();
    cConfiguration.m_bFlipRandomizeY = m_pFlipRandomizeY->isChecked();
    cConfiguration.m_bOrientToStroke = m_pOrientToStroke->isChecked();
    pBrush->m_aStampConfiguration.SetValue(cConfiguration, 0);

    pBrush->m_bPatchesAtRelease = m_pStampDrag->isChecked();
    pBrush->m_bStampOption = m_pStretchStamp->isChecked();
    // Without an overlay stamp the slider has no effect; with one, 80 sets a visibility of 0.8.
    if (::Stamp *pStamp = pInterface->OverlayStamp())
        pStamp->SetVisibility(SliderValue(this, "StampVisibility") / 100.0f);
    pBrush->m_fFlattenOffset = SliderValue(this, "FlattenOffset");
    detail::SetEnabled(this, "OrientToSurface", !pBrush->m_bScreenSpace);
    pBrush->m_bFastBuildUp = IsChecked(this, "BriskcarveBuildup");
    pBrush->m_fFastBuildUpRate = SliderValue(this, "BriskcarveBuildupRate") * 0.01f;
    // Comes last so that the page shows the values just stored. The signals it raises end at the
    // m_bRefreshing test above.
    Refresh();
}

} // namespace GUI
