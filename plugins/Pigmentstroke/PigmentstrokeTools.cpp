// The fifteen paint tools: their registration as configurations of the paint brush, and what
// each tool sets when it becomes the active one.
#include "PigmentstrokeTools.h"

#include "Pigmentstroke.h"

#include "BrushConfiguration.h"
#include "BrushStencil.h"
#include "CheckableFloat.h"
#include "Interface.h"
#include "Kernel.h"
#include "Scene.h"
#include "StampConfiguration.h"
#include "scene/FittedToolSize.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

// Keeps the paint tools in one table, registers each row as a brush configuration and sets the
// brush up when a configuration becomes active. Register builds the configurations from the table;
// SetActiveConfiguration later receives one and drives the rest. It resets the tool kind, shader
// names and visible attributes, applies the common defaults on first use, lets ApplyTool override
// them, and loads the programs last. The order matters, because each step overwrites values of the
// one before. The effect tools share one identifier, so ApplyTool tells them apart by name.
struct ToolText
{
    // Not unique: the rows from Dodge to Invert all carry 8, so a row cannot be found by its
    // identifier alone.
    unsigned m_iID;
    // Kept untranslated, since ApplyTool compares the effect names with English literals and
    // builds shader names from them. The macro in the table only marks the text for translation.
    const char *m_pName;
    const char *m_pTitle;
    // Holds rich text, and in some rows a ${SHORTCUT:...} placeholder that goes into the help text
    // unexpanded.
    const char *m_pDescription;
};

// The number of rows must equal s_iToolCount. One row too many does not compile, while a missing
// one leaves null texts that Register would pass on. The position in the table is not the
// identifier: position 9 is Burn, with identifier 8.
const ToolText s_aTools[PigmentstrokeTools::s_iToolCount] = {
    {0, QT_TRANSLATE_NOOP("Pigmentstroke", "Paint Brush"), QT_TRANSLATE_NOOP("Pigmentstroke", "Paint Brush"),
     QT_TRANSLATE_NOOP("Pigmentstroke", "The Paint Brush Tool applies the current color to the model.")},
    {1, QT_TRANSLATE_NOOP("Pigmentstroke", "Projection"), QT_TRANSLATE_NOOP("Pigmentstroke", "Projection Paint"),
     QT_TRANSLATE_NOOP("Pigmentstroke", "The Projection Paint Tool must be used with a stencil. The stencil (colors and "
                                        "all) will be projected onto the model as paint.")},
    {2, QT_TRANSLATE_NOOP("Pigmentstroke", "Airbrush"), QT_TRANSLATE_NOOP("Pigmentstroke", "Airbrush"),
     QT_TRANSLATE_NOOP("Pigmentstroke", "The Airbrush Tool applies the current color onto the model in a spray pattern.")},
    {3, QT_TRANSLATE_NOOP("Pigmentstroke", "Pencil"), QT_TRANSLATE_NOOP("Pigmentstroke", "Pencil"),
     QT_TRANSLATE_NOOP("Pigmentstroke", "The Pencil Tool draws a thin line of the current color onto the model.")},
    {4, QT_TRANSLATE_NOOP("Pigmentstroke", "Paint Erase"), QT_TRANSLATE_NOOP("Pigmentstroke", "Paint Erase"),
     QT_TRANSLATE_NOOP("Pigmentstroke", "The Paint Erase Tool erases paint from the current paint layer.")},
    {5, QT_TRANSLATE_NOOP("Pigmentstroke", "Clone"), QT_TRANSLATE_NOOP("Pigmentstroke", "Clone"),
     QT_TRANSLATE_NOOP("Pigmentstroke",
                       "The Clone Tool copies paint from one part of a paint layer to another.\n<p>\nBefore painting with "
                       "this tool, you must hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key and click the point "
                       "you want to copy paint from.")},
    {6, QT_TRANSLATE_NOOP("Pigmentstroke", "Dry Brush"), QT_TRANSLATE_NOOP("Pigmentstroke", "Dry Brush"),
     QT_TRANSLATE_NOOP("Pigmentstroke",
                       "The Dry Brush Tool paints only on raised areas of the model, leaving cracks and crevices "
                       "untouched.\n<p>\nTo paint in the crevices only, hold down the <b>${SHORTCUT:Draw "
                       "inverse-NoMouse}</b> key.")},
    {7, QT_TRANSLATE_NOOP("Pigmentstroke", "Blur"), QT_TRANSLATE_NOOP("Pigmentstroke", "Blur"),
     QT_TRANSLATE_NOOP("Pigmentstroke", "The Blur Tool combines all the visible paint layers, blurs the result and paints "
                                        "it onto the current paint layer.")},
    {8, QT_TRANSLATE_NOOP("Pigmentstroke", "Dodge"), QT_TRANSLATE_NOOP("Pigmentstroke", "Dodge"),
     QT_TRANSLATE_NOOP("Pigmentstroke", "The Dodge Tool brightens the current paint layer. You can control whether the "
                                        "brightening affects highlights, midtones, shadows, or the whole image.")},
    {8, QT_TRANSLATE_NOOP("Pigmentstroke", "Burn"), QT_TRANSLATE_NOOP("Pigmentstroke", "Burn"),
     QT_TRANSLATE_NOOP("Pigmentstroke", "The Burn Tool darkens the current paint layer. You can control whether the "
                                        "darkening affects the highlight, midtones, shadows, or the whole image.")},
    {8, QT_TRANSLATE_NOOP("Pigmentstroke", "Contrast"), QT_TRANSLATE_NOOP("Pigmentstroke", "Contrast"),
     QT_TRANSLATE_NOOP("Pigmentstroke",
                       "The Contrast Tool increases or decreases the contrast of the current paint layer. Use positive "
                       "contrast values to increase the contrast, and negative values to decrease it.")},
    {8, QT_TRANSLATE_NOOP("Pigmentstroke", "Sponge"), QT_TRANSLATE_NOOP("Pigmentstroke", "Sponge"),
     QT_TRANSLATE_NOOP("Pigmentstroke",
                       "The Sponge Tool reduces or intensifies the color saturation of the current paint layer. Use "
                       "positive values to reduce the color saturation, and negative values to increase it.")},
    {8, QT_TRANSLATE_NOOP("Pigmentstroke", "Hue"), QT_TRANSLATE_NOOP("Pigmentstroke", "Hue"),
     QT_TRANSLATE_NOOP("Pigmentstroke", "The Hue Tool replaces the color of the current paint layer, without changing "
                                        "brightness or saturation.")},
    {8, QT_TRANSLATE_NOOP("Pigmentstroke", "Hue Shift"), QT_TRANSLATE_NOOP("Pigmentstroke", "Hue Shift"),
     QT_TRANSLATE_NOOP("Pigmentstroke",
                       "The Hue Shift Tool \"shifts\" the color of the current paint layer around the color wheel, "
                       "without changing brightness or saturation.  Specify the amount of Hue Shift in degrees, from "
                       "-180 to 180.")},
    {8, QT_TRANSLATE_NOOP("Pigmentstroke", "Invert"), QT_TRANSLATE_NOOP("Pigmentstroke", "Invert"),
     QT_TRANSLATE_NOOP("Pigmentstroke",
                       "The Invert Tool reverses the color of the current paint layer as you stroke. Black becomes white, "
                       "red becomes green, etc, just like in a photographic negative.")},
};

// %1 takes the translated title and %2 the translated description.
const char *const s_pHelpTemplate = "<div style=\"background-color:Black; color:White;\">%1</div><p>%2";

// The context must be the one named in the table's QT_TRANSLATE_NOOP marks, or the lookup finds
// nothing and returns the English text.
QString Translated(const char *pText)
{
    return QCoreApplication::translate("Pigmentstroke", pText);
}

} // namespace

namespace PigmentstrokeTools {

// A position past the table gives 0, which is also the Paint Brush's identifier, so callers must
// check the range themselves if they need to tell the two apart.
unsigned ID(unsigned iPosition)
{
    return iPosition < s_iToolCount ? s_aTools[iPosition].m_iID : 0;
}

// Gives the untranslated name, and an empty text rather than null past the table, as the two
// accessors below do.
const char *Name(unsigned iPosition)
{
    return iPosition < s_iToolCount ? s_aTools[iPosition].m_pName : "";
}

const char *HelpTitle(unsigned iPosition)
{
    return iPosition < s_iToolCount ? s_aTools[iPosition].m_pTitle : "";
}

const char *Description(unsigned iPosition)
{
    return iPosition < s_iToolCount ? s_aTools[iPosition].m_pDescription : "";
}

// Texts are translated at the moment of registration, so a translator installed later does not
// change the names and help already handed over.
void Register()
{
    for (const ToolText &cTool : s_aTools)
    {
        // Each arg call fills the lowest-numbered marker still in the text. A title that contained
        // a marker such as %1 would therefore swallow the description.
        const QString sHelp = QString::fromLatin1(s_pHelpTemplate)
                                  .arg(Translated(cTool.m_pTitle), 0, QLatin1Char(' '))
                                  .arg(Translated(cTool.m_pDescription), 0, QLatin1Char(' '));
        // The plain name goes in beside the translated one so that a tool can still be recognised
        // when the interface is in another language.
        BrushOperation::AddConfiguration(new BrushConfiguration(Pigmentstroke::StaticClass(), cTool.m_iID,
                                                                QString::fromLatin1(cTool.m_pName),
                                                                Translated(cTool.m_pName),
                                                                BrushConfiguration::pcPaintTools, sHelp));
    }
}

} // namespace PigmentstrokeTools

// The result becomes part of a shader name in ApplyTool, so it is not translated. Mode 1 and
// values outside 0 to 3 all give "Midtones".
QString Pigmentstroke::DodgeModeText(int iMode)
{
    switch (iMode)
    {
    case 0:
        return QStringLiteral("Highlights");
    case 2:
        return QStringLiteral("Shadows");
    case 3:
        return QStringLiteral("All");
    default:
        return QStringLiteral("Midtones");
    }
}

// Switches the brush to a tool. A null configuration is treated as the Paint Brush and skips
// ApplyTool, so it keeps the plain painting kind and the "normal" shader.
void Pigmentstroke::SetActiveConfiguration(BrushConfiguration *pConfiguration)
{
    m_bStamp = IsMaskEnabled(mtStamp);
    BrushOperation::SetActiveConfiguration(pConfiguration);
    Kernel()->Interface()->ActivateLayerSystem(Interface::lsPaint);
    // ApplyTool sets the kind only for tools that differ from plain painting, so without this
    // reset the Pencil would keep the kind of the tool used before it.
    m_eToolKind = tkPainting;
    ResetDisplay();
    m_iToolID = pConfiguration ? pConfiguration->ID() : toolPaintBrush;
    // The answer is kept because three later steps depend on it: the common defaults, the tool's
    // own defaults and the fitting of the size.
    const bool bFirstUse = !IsConfigurationInited(pConfiguration);
    if (bFirstUse)
        ApplyFirstUseDefaults(m_iToolID);
    // Blur hides the strength, so it has to be shown again for whichever tool comes next.
    m_fNormalBrushStrength.SetVisible(true);
    if (pConfiguration)
        ApplyTool(*pConfiguration, bFirstUse);
    if (bFirstUse)
        FitSizeToScene();

    // The paint buffer holds plain paint only: erasing and the colour effects paint normally.
    if (m_bPaintBuffer && (m_eToolKind == tkErase || m_eToolKind == tkEffect))
    {
        // This has to follow ApplyTool, which has just chosen the "erase" or "FX_Base" shader, and
        // precede LoadPrograms. Clone, Dry Brush and Blur keep their kinds.
        m_eToolKind = tkPainting;
        m_sShaderFileName = QStringLiteral("normal");
        m_sShaderSecondaryName = QString();
    }
    // Needs the new identifier and tool kind, both of which are settled by now.
    CheckStencilRequirement();
    if (m_pStencil)
        m_pStencil->SetColorMode(m_iToolID == toolProjection ? 1 : 0);
    // Comes last, once the tool kind and both shader names are final.
    LoadPrograms();
}

// Brings the attributes back to a common state on each switch: what only some tools use is hidden,
// and ApplyTool shows again what the new tool needs. An attribute that a tool reveals must be in
// this list, or it stays visible for the next tool.
void Pigmentstroke::ResetDisplay()
{
    m_bRememberSize.SetVisible(true);
    m_cPaintColor.SetVisible(true);
    // The element type is spelled out because the attributes are of different classes, from which
    // a braced list could not deduce a common pointer type.
    for (Attribute *pAttribute : std::initializer_list<Attribute *>{&m_eFlood, &m_iDirection, &m_fBlurRadius,
                                                                    &m_sShaderFileName, &m_sShaderSecondaryName,
                                                                    &m_fExposure, &m_iDodgeMode, &m_fContrast, &m_fHueShift})
        pAttribute->SetVisible(false);
    m_sShaderFileName = QStringLiteral("normal");
    m_sShaderSecondaryName = QString();
    // Undoes the index of 1 that ApplyTool gives this attribute for Blur.
    m_fBlurRadius.SetIndex(0);
}

// Runs after ApplyTool, so it scales the tool's own default. If the fitted size is twice
// s_fPaintBrushSize, the Airbrush goes from 15 to 30 and the Pencil from 0.75 to 1.5, still 20 to
// 1. It runs on first use only, so sizes set later by the user are not scaled again.
void Pigmentstroke::FitSizeToScene()
{
    // The default sizes suit meshes some 250 units across; on the scene's meshes each tool
    // takes the size the sculpt tools take there, the Paint Brush's default standing for it, so
    // that the tools keep their sizes to one another.
    const Scene *pScene = Kernel()->Scene();
    // No scene, or one without geometry, gives 0, and the default size then stays as it is.
    const float fFitted = pScene && pScene->GeometryCount() > 0 ? detail::FittedToolSize(pScene->BoundingBox()) : 0.0f;
    if (fFitted > 0.0f)
        SetBrushSize(BrushSize() * fFitted / s_fPaintBrushSize);
}

// Sets the values common to all tools before ApplyTool replaces some of them, such as the
// Airbrush's size and strength. Calling it after ApplyTool would wipe those out.
void Pigmentstroke::ApplyFirstUseDefaults(unsigned iTool)
{
    SetBrushSize(s_fPaintBrushSize);
    SetBrushStrength(100.0f);
    // Tools below toolEffect start with white, which the Pencil then turns to black. The effects
    // start with red: Hue is the one effect that shows the colour, and white has no hue to give.
    m_cPaintColor = iTool < toolEffect ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(1.0f, 0.0f, 0.0f, 1.0f);
    m_bInverted = false;
    m_bOrientToSurface = false;
    m_fBrushSizeBias = 25.0f;
    m_fBrushStrengthBias = 0.0f;
    m_cStrokeSmoothing = CheckableFloat(true, 0.0625f);
    m_cSteadyStroke = CheckableFloat(false, 0.04f);
    SetStamp(false, QString());
    m_bRememberSize = false;
    SetStampConfig(StampConfiguration());
    m_fExposure = 1.0f;
}

// Values guarded by bFirstUse are set once, so that the user's own settings survive later
// switches. Kinds, shader names and visibility are set each time, because SetActiveConfiguration
// and ResetDisplay have just cleared them.
void Pigmentstroke::ApplyTool(const BrushConfiguration &cTool, bool bFirstUse)
{
    switch (cTool.ID())
    {
    case toolPaintBrush:
    case toolProjection:
        if (bFirstUse)
            m_bRememberSize = false;
        break;
    case toolAirbrush:
        if (bFirstUse)
        {
            SetBrushSize(15.0f);
            SetBrushStrength(2.0f);
            m_cStrokeSmoothing = CheckableFloat(false, 0.1125f);
            m_bRememberSize = true;
        }
        break;
    case toolPencil:
        if (bFirstUse)
        {
            SetBrushSize(0.75f);
            m_cPaintColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
            m_bRememberSize = true;
        }
        break;
    case toolPaintErase:
        m_cPaintColor.SetVisible(false);
        m_eToolKind = tkErase;
        m_sShaderFileName = QStringLiteral("erase");
        break;
    case toolClone:
        m_eToolKind = tkClone;
        // CheckStencilRequirement runs after this and leaves the message alone for the Clone kind;
        // otherwise it would hide it at once.
        Kernel()->HUDMessageShow(tr("Hold down the <b>Ctrl</b> key<br>to choose a sampling point."), Kernel::hmMessage);
        break;
    case toolDryBrush:
        m_eToolKind = tkDryBrush;
        // The kind alone sets this tool apart here: it keeps the paint colour and the "normal"
        // shader.
        break;
    case toolBlur:
        m_eToolKind = tkBlur;
        m_cPaintColor.SetVisible(false);
        m_fBlurRadius.SetVisible(true);
        m_fBlurRadius.SetName(tr("Blur Strength"));
        m_fBlurRadius.SetIndex(1);
        // Without a strength of its own the blur would leave every texel as it is.
        if (bFirstUse && !(m_fBlurRadius.Value() > 0.0f))
            m_fBlurRadius = s_fBlurStrength;
        // Set on each switch, not just the first, since the control is hidden and the user could
        // not correct another value. BeginStroke sets it again for Blur.
        SetBrushStrength(100.0f);
        m_fNormalBrushStrength.SetVisible(false);
        ClearClonePositions();
        break;
    case toolEffect:
    {
        m_eToolKind = tkEffect;
        if (bFirstUse)
            SetBrushStrength(100.0f);
        // All effects share this main shader; the secondary name selects the particular effect.
        m_sShaderFileName = QStringLiteral("FX_Base");
        const QString sName = cTool.Name();
        QString sSecondary = sName;
        // Shader names have no spaces: "Hue Shift" becomes "HueShift". The change is made on a
        // copy because the comparisons below need the original name.
        sSecondary.remove(QLatin1Char(' '));
        m_cPaintColor.SetVisible(false);
        m_fExposure.SetVisible(true);
        // Range, name and tool tip are set anew for each effect, since Sponge changes them on this
        // same attribute. The branches below then hide the exposure or adapt it.
        m_fExposure.SetMin(0.0f);
        m_fExposure.SetMax(1.0f);
        m_fExposure.SetName(tr("Exposure"));
        m_fExposure.SetToolTip(tr("Adjust the maximum amount of brightening or darkening a single brush stroke can do."));
        if (sName == QLatin1String("Hue"))
        {
            // Hue takes its target from the paint colour, so the colour hidden above is shown
            // again.
            m_cPaintColor.SetVisible(true);
            m_fExposure.SetVisible(false);
        }
        else if (sName == QLatin1String("Hue Shift"))
        {
            m_fExposure.SetVisible(false);
            m_fHueShift.SetVisible(true);
            // The turn round the colour wheel, in degrees either way (the value the shader takes).
            m_fHueShift.SetMin(-180.0f);
            m_fHueShift.SetMax(180.0f);
            m_fHueShift.SetToolTip(tr("Specify the amount of Hue Shift in degrees, from -180 to 180."));
        }
        else if (sName == QLatin1String("Invert"))
            m_fExposure.SetVisible(false);
        else if (sName == QLatin1String("Contrast"))
        {
            m_fExposure.SetVisible(false);
            m_fContrast.SetVisible(true);
            m_fContrast.SetToolTip(tr("Adjust the maximum amount of contrast adjustment a single brush stroke can do."));
        }
        else if (sName == QLatin1String("Sponge"))
        {
            // The sign carries the direction: as the tool's description says, positive amounts
            // reduce the saturation and negative ones increase it.
            m_fExposure.SetMin(-1.0f);
            m_fExposure.SetMax(1.0f);
            m_fExposure.SetName(tr("Amount"));
            m_fExposure.SetToolTip(tr("Adjust the maximum saturation effect a single brush stroke can have."));
        }
        else if (sName == QLatin1String("Dodge") || sName == QLatin1String("Burn"))
        {
            m_iDodgeMode.SetVisible(true);
            // Dodge and Burn have a secondary name for each tonal range: Burn with mode 2 gives
            // "BurnShadows", Dodge with mode 1 "DodgeMidtones".
            sSecondary += DodgeModeText(m_iDodgeMode.Value());
        }
        m_sShaderSecondaryName = sSecondary;
        ClearClonePositions();
        break;
    }
    default:
        // An identifier past the table: the common steps only.
        break;
    }
}

// Called when a tool becomes active, at a stroke's start and when the stencil mask changes.
// Projection shows the hint only while both stamp and stencil are off; once either is on, the
// other branch hides it. For Clone nothing is hidden, so that its sampling hint stays up.
void Pigmentstroke::CheckStencilRequirement()
{
    if (m_iToolID == toolProjection && !m_bStamp && !IsMaskEnabled(mtStencil))
        Kernel()->HUDMessageShow(tr("The %1 brush is designed to work with a stencil. Please select a stencil.").arg(Name()),
                                 Kernel::hmHint);
    else if (m_eToolKind != tkClone)
        Kernel()->HUDMessageHide();
}

void Pigmentstroke::OnMaskChanged(MaskType eType)
{
    // Picking a stencil makes the Projection hint disappear straight away, without waiting for the
    // next stroke; other masks are ignored.
    if (eType == mtStencil)
        CheckStencilRequirement();
}

} // namespace kalvex
