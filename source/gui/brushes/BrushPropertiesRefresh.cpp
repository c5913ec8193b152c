// The brush page shows the model: the current brush and stamp, the controller's snapping and
// the brush preferences, and which controls the brush shows and lets the user change.
#include "gui/brushes/BrushProperties.h"

#include "Kernel.h"
#include "Preferences.h"
#include "brush/Brush.h"
#include "brush/Stamp.h"
#include "gui/brushes/BrushPageControls.h"
#include "CurveEditor.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "interaction/GUIInterface.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QToolButton>

#include <cmath>
#include <numbers>

namespace GUI {

using detail::SetChecked;
using detail::SetComboIndex;
using detail::SetEnabled;
using detail::SetSliderRange;
using detail::SetSliderValue;
using detail::SetVisible;

namespace {

// The row of the mirror combo box for the mirror preferences.
int BrushPageMirrorRow(const kalvex::Preferences &cPreferences)
{
    const int iPlanes = cPreferences.mirrorplanes.Value();
    if (iPlanes == 0)
        return 0;
    if (iPlanes == -1)
        return 7;
    const kalvex::Vector cNormal =
        cPreferences.m_aMirrorNormals.ItemCount() > 0 ? cPreferences.m_aMirrorNormals[0u] : kalvex::Vector();
    // The first component that is not zero decides, in the order x, y, z, so a normal of (1, 1, 0)
    // still gives row 1.
    int iRow = cNormal.x != 0.0f ? 1 : cNormal.y != 0.0f ? 2 : 3;
    // One local plane with the normal (0, 1, 0) gives 2 + 3 = 5. With two or more planes the local
    // setting does not change the row.
    if (iPlanes == 1 && cPreferences.mirrorlocal.Value())
        iRow += 3;
    return iRow;
}

// The row of the direction combo box: kind 3 lists five of the direction codes.
int BrushPageDirectionRow(const ::Brush &cBrush)
{
    // Other kinds use the direction code itself as the row, so the long list in Refresh has to
    // stay in the order of the codes.
    if (cBrush.m_iOperationType != 3)
        return cBrush.m_iDirection;
    // These rows follow the order of the short list in Refresh: code 11 gives row 3, which is "XZ"
    // there. A change to one needs the same change in the other.
    switch (cBrush.m_iDirection)
    {
    case 1:
        return 1;
    case 10:
        return 2;
    case 11:
        return 3;
    case 12:
        return 4;
    // Code 0 and the codes that the short list lacks all show its first entry, "Screen".
    default:
        return 0;
    }
}

} // namespace

// Copies the model into the controls in one pass, then lets ApplyRules decide what is enabled and
// visible. It can be called again at any time, since it fills every list afresh and keeps no state
// between calls except the preview file.
void BrushProperties::Refresh()
{
    Interface *pInterface = Interface::Current();
    ::Brush *pBrush = pInterface ? pInterface->CurrentBrush() : nullptr;
    // Without an interface or a brush the page keeps what it last showed. This return comes before
    // m_bRefreshing is raised, so the flag cannot stay set.
    if (!pBrush)
        return;
    const ::Brush &cBrush = *pBrush;
    const bool bSmooth = cBrush.StringID() == QLatin1String("Smooth");
    // An interface without an overlay stamp is given an empty one, because the reference below
    // needs an object to bind to.
    if (!pInterface->OverlayStamp())
        pInterface->SetOverlayStamp(new ::Stamp);
    const ::Stamp &cStamp = *pInterface->OverlayStamp();
    const kalvex::Preferences &cPreferences = *kalvex::Kernel()->Preferences();
    const float fUnit = detail::UnitFactor();
    const int iKind = cBrush.m_iOperationType;

    // Setting a Qt control can emit its change signal. The flag marks those changes as coming from
    // this method, so it has to cover every setter down to the end, including those in ApplyRules.
    m_bRefreshing = true;
    if (PropertiesDialog *pDialog = OwnerDialog())
        pDialog->SetTitle(cBrush.StringID());
    ResetFalloff();
    m_pUseStamp->setChecked(cStamp.m_bInUse);

    // The entries depend on the kind of brush, so the list is rebuilt on each refresh. Clearing it
    // loses the current row, which is why the row is set further down, after the list is complete.
    if (auto *pDirection = detail::Control<QComboBox>(this, "Direction"))
    {
        pDirection->clear();
        if (iKind == 3)
            for (const char *pItem : {"Screen", "Averaged Normal", "XY", "XZ", "YZ"})
                pDirection->addItem(tr(pItem));
        else
            for (const char *pItem : {"Center Normal", "Averaged Normal", "Vertex Normal", "Forward", "Right", "X", "Y",
                                      "Z", "Camera"})
                pDirection->addItem(tr(pItem));
    }

    // Each range is set before the value that goes with it, so the value meets the limits of the
    // current brush and not those of the one before.
    SetSliderRange(this, "BlurRadius", 1.0f, 50.0f);
    SetSliderValue(this, "BlurRadius", cBrush.m_fBlurRadius);
    // Range and value are scaled by the same unit factor. With a factor of 2, a largest size of 10
    // gives a range of 0 to 20, and a size of 5 sits at 10.
    SetSliderRange(this, "Size", 0.0f, cBrush.m_fMaxSize * fUnit);
    SetSliderRange(this, "Strength", 0.0f, cBrush.m_fMaxStrength * fUnit);
    // The controller's size and strength are the brush's own, except for a tool of a brush
    // class, which keeps them in its operation.
    SetSliderValue(this, "Size", pInterface->BrushSize() * fUnit);
    SetSliderValue(this, "Strength", pInterface->BrushStrength() * fUnit);
    SetSliderValue(this, "MinSize", float(cBrush.m_iSizeBias));
    SetSliderValue(this, "MinStrength", float(cBrush.m_iStrengthBias));
    SetComboIndex(this, "Mode", cBrush.m_iMode);
    SetChecked(this, "ChRed", cBrush.m_aChannels[0]);
    SetChecked(this, "ChGreen", cBrush.m_aChannels[1]);
    SetChecked(this, "ChBlue", cBrush.m_aChannels[2]);
    SetChecked(this, "ChAlpha", cBrush.m_aChannels[3]);
    // The box says the opposite of the brush's flag: it is checked when m_bNotAllLayers is false.
    // RememberSize below is turned round in the same way.
    SetChecked(this, "AffectAllLayers", !cBrush.m_bNotAllLayers);
    SetChecked(this, "PreventOverlap", cBrush.m_bPreventOverlap);
    SetSliderValue(this, "RadiusPercentage", float(cBrush.m_iRadiusPercentage));
    SetChecked(this, "SnapToCurve", pInterface->SnapToCurve());
    SetSliderValue(this, "SnapDistance", float(pInterface->SnapDistance()));
    SetChecked(this, "LazyMouse", cBrush.m_bLazyMouse);
    // The slider runs at 200 steps per unit, so a distance of 0.25 shows as 50. The stroke quality
    // below uses 100 steps.
    SetSliderValue(this, "LazyMouseDistance", cBrush.m_fLazyMouseDistance * 200.0f);
    SetChecked(this, "CurvedStroke", cBrush.m_bCurvedStroke);
    SetSliderValue(this, "StrokeQuality", cBrush.m_fStrokeQuality * 100.0f);
    SetChecked(this, "OrientToSurface", cBrush.m_bOrientToSurface);
    // The box still shows the brush's setting in screen space, but the user cannot change it
    // there.
    SetEnabled(this, "OrientToSurface", !cBrush.m_bScreenSpace);
    SetChecked(this, "ProjectThrough", cBrush.m_bProjectThrough);
    SetChecked(this, "RememberSize", !cBrush.m_bSharedSize);
    SetComboIndex(this, "Mirror", BrushPageMirrorRow(cPreferences));
    SetComboIndex(this, "Direction", BrushPageDirectionRow(cBrush));
    SetChecked(this, "Snap", kalvex::CurveEditor::s_bSnap);
    // Other kinds leave both boxes as they were, which does no harm to the display because
    // ApplyRules disables and hides them for those kinds.
    if (iKind == 17)
    {
        SetChecked(this, "UpdatePlane", cBrush.m_bUpdatePlane);
        SetChecked(this, "WholeStroke", cBrush.m_bWholeStroke);
    }
    SetSliderValue(this, "BuildupRate", float(cPreferences.builduprate.Value()));

    const kalvex::StampConfiguration &cConfiguration = cBrush.m_aStampConfiguration.Value();
    SetChecked(this, "Randomize", cConfiguration.m_bRandomize);
    const float aJitters[] = {cConfiguration.m_fScaleJitter, cConfiguration.m_fRotateJitter,
                              cConfiguration.m_fPositionXJitter, cConfiguration.m_fPositionYJitter,
                              cConfiguration.m_fStrengthJitter};
    // The sliders pair with aJitters by index, so both arrays must keep the same order and length.
    // The Y position jitter goes to m_pDummyJitter.
    QSlider *const aSliders[] = {m_pScaleJitter, m_pRotateJitter, m_pPositionJitter, m_pDummyJitter, m_pStrengthJitter};
    // Jitters are fractions and the sliders show hundredths: 0.5 becomes 50.
    for (int i = 0; i < 5; ++i)
        aSliders[i]->setValue(int(aJitters[i] * 100.0f));
    m_pFlipRandomizeX->setChecked(cConfiguration.m_bFlipRandomizeX);
    m_pFlipRandomizeY->setChecked(cConfiguration.m_bFlipRandomizeY);
    m_pOrientToStroke->setChecked(cConfiguration.m_bOrientToStroke);
    m_pStampDrag->setChecked(cBrush.m_bPatchesAtRelease);
    m_pStretchStamp->setChecked(cBrush.m_bStampOption);
    m_pInvertFunction->setChecked(cBrush.m_bInverted);
    // The angle is kept in radians and shown in degrees, so a quarter turn of pi / 2 shows as 90.
    SetSliderValue(this, "StampRotate", cStamp.m_fFirstValue * 180.0f / std::numbers::pi_v<float>);
    SetSliderValue(this, "StampVisibility", cStamp.m_fVisibility * 100.0f);

    if (auto *pSwatch = detail::Control<QFrame>(this, "Color"))
    {
        // The alpha is fixed at 1, so the swatch shows a solid colour whatever the brush holds.
        QColor cColor;
        cColor.setRgbF(cBrush.m_cColor.r, cBrush.m_cColor.g, cBrush.m_cColor.b, 1.0f);
        QPalette cPalette;
        // The colour goes into all palette groups, so the swatch looks the same when its window is
        // inactive or the control is disabled.
        cPalette.setBrush(QPalette::All, pSwatch->backgroundRole(), QBrush(cColor));
        pSwatch->setPalette(cPalette);
    }
    // One combo box serves two preferences: faces for kind 6 and objects for kind 5. For other
    // kinds its row is left alone.
    if (iKind == 6)
        SetComboIndex(this, "SelectionMode", cPreferences.faceselectionmode.Value());
    else if (iKind == 5)
        SetComboIndex(this, "SelectionMode", cPreferences.objectselectionmode.Value());
    RefreshStampPreview(cBrush);
    SetChecked(this, "SmoothValues", cBrush.m_bSmoothValues);
    SetChecked(this, "SmoothAndPaint", cBrush.m_bSmoothAndPaint);
    // A stamp without a picture cannot be switched on here, though the box still shows whether the
    // stamp is in use.
    m_pUseStamp->setEnabled(cStamp.StampImage() != nullptr);
    // The rules run while the flag is still raised, because they also set sliders and a check box.
    ApplyRules(cBrush, bSmooth);
    m_bRefreshing = false;
}

// Works in two passes, first what is enabled and then what is visible. Qt keeps the two states
// apart, so a control can be enabled by the first pass and hidden by the second. Every rule sets
// its state both ways, so nothing is left over from the brush before.
void BrushProperties::ApplyRules(const ::Brush &cBrush, bool bSmooth)
{
    Interface *pInterface = Interface::Current();
    const int iKind = cBrush.m_iOperationType;
    const QString &sKind = cBrush.m_sKind;
    const QString sID = cBrush.StringID();
    // Compares with the brush's m_sKind, a text, which is separate from the number in iKind. The
    // rules below use both.
    auto Category = [&sKind](const char *pCategory) { return sKind == QLatin1String(pCategory); };
    const bool bStamps = cBrush.m_bFlag && !Category("transform");
    const bool bDirection = iKind == 1 || iKind == 3 || iKind == 7 || iKind == 17;
    const bool bImprint = sID == QLatin1String("Imprint");

    // Which controls the brush lets the user change.
    SetEnabled(this, "StampDrag", bStamps);
    // Stretching needs stamps and also patches at release, the flag that the StampDrag box shows.
    SetEnabled(this, "StretchStamp", bStamps && cBrush.m_bPatchesAtRelease);
    for (const char *pName : {"stamp_label", "StampRotate_label", "ImportButton", "StampStore", "StampRotate"})
        SetEnabled(this, pName, bStamps);
    for (const char *pName : {"StampVisibility_label", "StampVisibility"})
        SetEnabled(this, pName, cBrush.m_bPatchesAtRelease);
    for (const char *pName : {"Strength", "Strength_label"})
        SetEnabled(this, pName, cBrush.m_bStrengthEnabled);
    // Kind 5 is the one for which Refresh shows the object selection mode; it is the only kind
    // without a size here.
    for (const char *pName : {"Size", "Size_label"})
        SetEnabled(this, pName, iKind != 5);
    SetEnabled(this, "AffectAllLayers", bSmooth);
    for (const char *pName : {"PreventOverlap", "BuildupRate_label", "BuildupRate"})
        SetEnabled(this, pName, iKind == 1);
    // The percentage needs both kind 1 and the overlap setting, so it follows the PreventOverlap
    // box.
    for (const char *pName : {"RadiusPercentage_label", "RadiusPercentage"})
        SetEnabled(this, pName, iKind == 1 && cBrush.m_bPreventOverlap);
    for (const char *pName : {"FloodFromCamera", "Flood", "InvertFunction"})
        SetEnabled(this, pName, iKind != 3);
    for (const char *pName : {"MinSize", "MinSize_label", "MinStrength", "MinStrength_label"})
        SetEnabled(this, pName, iKind != 3 && iKind != 5 && iKind != 6);
    for (const char *pName : {"StrokeQuality_label", "StrokeQuality"})
        SetEnabled(this, pName, cBrush.m_bCurvedStroke);
    // The interface is tested here because, unlike Refresh, this method does not return when there
    // is none.
    for (const char *pName : {"SnapDistance", "SnapDistance_label"})
        SetEnabled(this, pName, pInterface && pInterface->SnapToCurve());
    for (const char *pName : {"UpdatePlane", "WholeStroke"})
        SetEnabled(this, pName, iKind == 17);
    SetEnabled(this, "ProjectThrough", iKind != 17 && !Category("texturing"));
    for (const char *pName : {"Direction_label", "Direction"})
        SetEnabled(this, pName, bDirection);
    SetEnabled(this, "FlattenOffset_label", iKind == 17);
    SetEnabled(this, "FlattenOffset", iKind == 17);
    // Kinds other than 17 show 0 and not the offset stored in the brush.
    SetSliderValue(this, "FlattenOffset", iKind == 17 ? cBrush.m_fFlattenOffset : 0.0f);

    SetChecked(this, "BriskcarveBuildup", cBrush.m_bFastBuildUp);
    // A brush with a brush class shows the rate whatever its kind; without one, only kinds 8 and
    // 12 do.
    const bool bBuildupRate = iKind == 12 || iKind == 8 || cBrush.m_pBrushClass;
    for (const char *pName : {"BriskcarveBuildupRate_label", "BriskcarveBuildupRate"})
    {
        SetVisible(this, pName, bBuildupRate);
        // Visibility comes from the kind of brush and the enabled state from its setting, so the
        // rate can be visible but greyed out while fast build-up is off.
        SetEnabled(this, pName, cBrush.m_bFastBuildUp);
    }
    SetSliderValue(this, "BriskcarveBuildupRate", cBrush.m_fFastBuildUpRate * 100.0f);

    // Which controls the brush shows; a later line wins.
    setVisible(!Category("transform") && iKind != 27);
    // These controls are hidden for selection brushes only. The pen pressure controls below are
    // hidden for deform brushes as well.
    for (const char *pName : {"Falloff", "Strength", "Strength_label"})
        SetVisible(this, pName, !Category("selection"));
    for (const char *pName : {"PenPressure_label", "MinSize", "MinSize_label", "MinStrength", "MinStrength_label",
                              "PenPressureSep1", "PenPressureSep2"})
        SetVisible(this, pName, !Category("selection") && !Category("deform"));
    SetVisible(this, "InvertFunction", !Category("deform") && !Category("texturing"));
    for (const char *pName : {"LazyMouse", "LazyMouseDistance", "LazyMouseDistance_label"})
        SetVisible(this, pName, !bImprint && iKind != 5);
    const bool bSpacing = Category("sculpting") || Category("texturing");
    for (const char *pName : {"CurvedStroke", "StrokeQuality"})
        SetVisible(this, pName, bSpacing && !bImprint);
    SetVisible(this, "StrokeQuality_label", bSpacing);
    for (const char *pName : {"UpdatePlane", "WholeStroke"})
        SetVisible(this, pName, iKind == 17);
    for (const char *pName : {"Direction", "Direction_label"})
        SetVisible(this, pName, bDirection);
    for (const char *pName : {"SmoothValues", "SmoothValuesSpace", "SmoothAndPaint", "SmoothAndPaintSpace"})
        SetVisible(this, pName, Category("propPaint"));
    // This follows m_bFlag alone, while bStamps above also rules out the transform brushes, for
    // which the whole page is hidden.
    m_pUseStamp->setVisible(cBrush.m_bFlag);
    // Flooding is offered by name for three brushes and by number for kinds 8, 12 and 18.
    SetVisible(this, "Flood",
               bSmooth || sID == QLatin1String("Sculpt") || sID == QLatin1String("Projection") || iKind == 8 ||
                   iKind == 12 || iKind == 18);
    for (const char *pName : {"AffectAllLayers", "AffectAllLayersSpace"})
        SetVisible(this, pName, bSmooth);
    // These stay hidden for every brush, whatever the first pass enabled and Refresh filled in.
    // Because the last call wins, a control that is to appear has to leave this list as well as
    // get a rule of its own.
    for (const char *pName :
         {"SelectionMode_label", "SelectionMode", "FloodFromCamera", "ChRed", "ChGreen", "ChBlue", "ChAlpha",
          "Mode_label", "Mode", "BriskcarveBuildup", "BriskcarveBuildupSpace", "ProjectThrough",
          "ProjectThroughSpace", "PreventOverlap", "PreventOverlapSpace", "RadiusPercentage",
          "RadiusPercentage_label", "SnapToCurve", "SnapToCurveSpace", "SnapDistance_label", "SnapDistance",
          "UpdatePlaneSpace", "WholeStrokeSpace", "FlattenOffset_label", "FlattenOffset", "BuildupRate_label",
          "BuildupRate", "StampDrag", "StretchStamp"})
        SetVisible(this, pName, false);
    // Mode 6 swaps the colour for the blur radius. A brush of kind 25 shows the swatch in mode 0
    // and the radius in mode 6; the radius depends on the mode alone.
    const bool bBlur = cBrush.m_iMode == 6;
    for (const char *pName : {"Color_label", "Color"})
        SetVisible(this, pName, iKind == 25 && !bBlur);
    for (const char *pName : {"BlurRadius_label", "BlurRadius"})
        SetVisible(this, pName, bBlur);
}

} // namespace GUI
