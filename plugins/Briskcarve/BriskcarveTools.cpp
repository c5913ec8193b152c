// The fifteen sculpt tools: what each tool sets when it is selected, and their registration
// as configurations of the sculpt brush.
#include "BriskcarveTools.h"

#include "Briskcarve.h"
#include "BrushConfiguration.h"
#include "CheckableFloat.h"
#include "Interface.h"
#include "Kernel.h"
#include "StampConfiguration.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

// Both pointers refer to string literals, so nothing here is owned or freed. The text is held
// untranslated because the table is filled before any translation is looked up; Translated does
// that on demand.
struct ToolText
{
    const char *m_pName;
    const char *m_pHelp;
};

// A row's position is its tool identifier: Register passes the index on as the configuration's ID,
// and ApplyTool switches on that ID. Rows must therefore keep the order of the tool constants in
// Briskcarve; swapping two would show one tool's name and help on another's behaviour. The array
// is sized by toolCount, so a missing row would compile and leave null pointers at the end.
const ToolText s_aTools[Briskcarve::toolCount] = {
    {QT_TRANSLATE_NOOP("Briskcarve", "Sculpt"),
     QT_TRANSLATE_NOOP("Briskcarve",
                       "The Sculpt Tool lifts the surface as you stroke over it.\n<p>To depress the surface rather than "
                       "lifting it, hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key as you stroke.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Smear"),
     QT_TRANSLATE_NOOP("Briskcarve", "The Smear Tool pulls the surface under the brush in the direction of the stroke.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Pinch"),
     QT_TRANSLATE_NOOP("Briskcarve", "The Pinch Tool pulls the mesh vertices towards the the center of the brush as you "
                                     "stroke. Use it along soft edges to sharpen them.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Smooth"),
     QT_TRANSLATE_NOOP("Briskcarve", "The Smooth Tool smooths out surface detail by averaging the mesh points under your "
                                     "brush stroke.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Amplify"),
     QT_TRANSLATE_NOOP("Briskcarve",
                       "The Amplify Tool accentuates surface detail by raising high areas and lowering low areas as you "
                       "stroke.\n<p>To reduce surface detail, hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key "
                       "as you stroke.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Flatten"),
     QT_TRANSLATE_NOOP("Briskcarve", "The Flatten Tool flattens the surface by moving the vertices under your brush "
                                     "stroke towards a common plane.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Scrape"),
     QT_TRANSLATE_NOOP("Briskcarve",
                       "The Scrape Tool reduces the high areas of the surface, while leaving the lower areas untouched.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Fill"),
     QT_TRANSLATE_NOOP("Briskcarve",
                       "The Fill Tool fills in the valleys on the surface, while leaving the high areas untouched.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Wax"),
     QT_TRANSLATE_NOOP("Briskcarve", "The Wax Tool builds up the surface, similar to the way adding clay or wax to a "
                                     "sculpture would.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Bulge"),
     QT_TRANSLATE_NOOP("Briskcarve", "The Bulge Tool inflates the area under the brush, by pushing each vertex out along "
                                     "its own normal.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Spray"),
     QT_TRANSLATE_NOOP("Briskcarve", "The Spray Tool should be used with a stamp. It sprays the stamp imprint randomly "
                                     "along your stroke.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Repeat"),
     QT_TRANSLATE_NOOP("Briskcarve",
                       "The Repeat tool should be used with a stamp. Use it to stroke patterns onto your model. For "
                       "example: rivets on the wing of an airplane, zippers, stitching, etc.  The stamp will follow the "
                       "direction of the stroke.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Knife"),
     QT_TRANSLATE_NOOP("Briskcarve", "The Knife Tool cuts very fine strokes into a model's surface. This tool has its own "
                                     "stamp image that should not be changed.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Foamy"),
     QT_TRANSLATE_NOOP("Briskcarve",
                       "The Foamy Tool is intended for initial shape forming, rather than for creating fine detail. It "
                       "is similar to the Sculpt Tool, but has a softer feel.")},
    {QT_TRANSLATE_NOOP("Briskcarve", "Imprint"),
     QT_TRANSLATE_NOOP("Briskcarve", "Use the Imprint Tool with a stamp image.\n<p>Press, drag, and release to imprint "
                                     "one copy of the stamp at a specific location, size, and orientation.")},
};

// %1 takes the tool's name and %2 its help sentence. The ${SHORTCUT:...} parts of the help are not
// markers for QString::arg and pass through unchanged.
const char *const s_pHelpTemplate = "<div style=\"background-color:Black; color:White;\">%1</div><p>%2";

// The context has to be the same "Briskcarve" that the table's QT_TRANSLATE_NOOP marks use; under
// another one the lookup finds nothing and returns the English source text.
QString Translated(const char *pText)
{
    return QCoreApplication::translate("Briskcarve", pText);
}

} // namespace

namespace BriskcarveTools {

// An identifier past the table gives an empty string rather than null, so callers can use the
// result unchecked. A negative number converted to unsigned ends up there too.
const char *Name(unsigned iTool)
{
    return iTool < Briskcarve::toolCount ? s_aTools[iTool].m_pName : "";
}

const char *HelpSentence(unsigned iTool)
{
    return iTool < Briskcarve::toolCount ? s_aTools[iTool].m_pHelp : "";
}

void Register()
{
    for (unsigned i = 0; i < Briskcarve::toolCount; ++i)
    {
        const QString sName = Translated(s_aTools[i].m_pName);
        // Each arg call fills the lowest-numbered marker left, so the name must come first and the
        // help second. The field width of 0 means no padding, which leaves the blank fill
        // character without effect.
        const QString sHelp = QString::fromLatin1(s_pHelpTemplate)
                                  .arg(sName, 0, QLatin1Char(' '))
                                  .arg(Translated(s_aTools[i].m_pHelp), 0, QLatin1Char(' '));
        // The configuration gets the name twice: as the untranslated table text, which is the same
        // in every language, and as the translated one.
        BrushOperation::AddConfiguration(new BrushConfiguration(Briskcarve::StaticClass(), i,
                                                                QString::fromLatin1(s_aTools[i].m_pName), sName,
                                                                BrushConfiguration::pcSculptTools, sHelp));
    }
}

} // namespace BriskcarveTools

// Switches the brush to another tool in layers: ResetTool brings back the common state,
// ApplyFirstUseDefaults adds the starting values on a first use, and ApplyTool then sets what
// differs for this tool. Each layer overwrites the one before, so their order must stay.
void Briskcarve::SetActiveConfiguration(BrushConfiguration *pConfiguration)
{
    // Read before the base class switches configurations, so that this is the size used with the
    // previous tool.
    const float fSize = BrushSize();
    BrushOperation::SetActiveConfiguration(pConfiguration);
    Kernel()->Interface()->ActivateLayerSystem(Interface::lsSculpt);
    ResetTool();
    const bool bFirstUse = !IsConfigurationInited(pConfiguration);
    if (bFirstUse)
        ApplyFirstUseDefaults();
    // Without a configuration the brush acts as Sculpt, which has no case of its own in ApplyTool
    // and keeps the common state.
    ApplyTool(pConfiguration ? pConfiguration->ID() : toolSculpt, bFirstUse);
    // Has to follow ApplyTool, which decides m_bPlane: it is set for Amplify, Flatten, Scrape,
    // Fill and Wax.
    m_bGlobalPlane.SetVisible(m_bPlane);
    m_bUpdatePlane.SetVisible(m_bPlane);
    // With "remembersize" off the size carries over from tool to tool.
    if (!m_bRememberSize.Value())
        SetBrushSize(fSize);
}

// Undoes whatever ApplyTool may have set on each selection, so that no mode, limit or hidden
// attribute of the last tool leaks into the next. A new flag or visibility change in ApplyTool
// needs its counterpart here. Stamp, falloff and the other adjustable values are left alone.
void Briskcarve::ResetTool()
{
    m_bPinch = m_bSmooth = m_bPlane = m_bBulge = m_bSmear = m_bWax = false;
    m_bGridPlane = true;
    m_fPlaneOffsetFactor = 0.0f;
    m_fPlaneFactor = 1.0f;
    // The range is open to both sides by default. Scrape and Fill each close one side by setting a
    // limit to 0.
    m_fPlaneLimitLow = -s_fPlaneLimit;
    m_fPlaneLimitHigh = s_fPlaneLimit;
    SetBrushStrengthScale(1.0f);

    // Covers the direction and the seven attributes that Imprint hides. The list type is spelled
    // out because the attributes are of different classes, and a bare braced list could not deduce
    // a common pointer type.
    for (Attribute *pAttribute : std::initializer_list<Attribute *>{&m_fBuildUpRate, &m_eFlood, &m_cStrokeSmoothing,
                                                                    &m_cSteadyStroke, &m_iDirection, &m_cPressure,
                                                                    &m_fBrushSizeBias, &m_fBrushStrengthBias})
        pAttribute->SetVisible(true);
    m_bDrawFromCenter.SetVisible(false);
    m_bAffectAllLayers.SetVisible(false);
    m_bOrientToSurface.SetSeparator(true);
}

// The baseline shared by all tools, run once per configuration and before ApplyTool, whose
// first-use branches replace single values. Only the strength of the current size mode is set; the
// other one keeps its value.
void Briskcarve::ApplyFirstUseDefaults()
{
    // Silent like every value the brush sets itself; the size and strength attribute in use
    // is the one `BrushStrength` reads.
    (IsScreenSpace() ? m_fScreenBrushStrength : m_fNormalBrushStrength) = 15.0f;
    m_bInverted = false;
    m_bOrientToSurface = false;
    // Dabs move along the normal averaged under the brush, as the tool entries are made: the
    // plane tools then measure against the surface's mean plane there, not the tangent plane
    // at the hit, which a convex surface lies wholly below.
    m_iDirection = int(dAveragedNormal);
    m_fBrushSizeBias = 25.0f;
    m_fBrushStrengthBias = 0.0f;
    m_cStrokeSmoothing = CheckableFloat(true, 0.0625f);
    m_cSteadyStroke = CheckableFloat(false, 0.04f);
    m_bUpdatePlane = true;
    m_bGlobalPlane = false;
    m_bAffectAllLayers = true;
    m_fBuildUpRate = 0.5f;
    // Clears the stamp for every tool, so a tool with its own stamp has to set it afterwards, as
    // Spray, Repeat, Knife and Imprint do.
    SetStamp(false, QString());
    SetStampConfig(StampConfiguration());
    SetFalloffIndex(2);
}

// Mode flags, scales and visibility are set on each selection, since ResetTool has just cleared
// them. Adjustable values such as stamp, smoothing and build-up rate are set under bFirstUse only;
// outside that test they would overwrite the user's settings whenever the tool is picked again.
void Briskcarve::ApplyTool(unsigned iTool, bool bFirstUse)
{
    switch (iTool)
    {
    case toolSmear:
        m_bSmear = true;
        m_iDirection.SetVisible(false);
        break;
    case toolPinch:
        m_bPinch = true;
        // A hundredth of the scale ResetTool sets; Amplify and Wax lower it as well, to 0.2 and
        // 0.5.
        SetBrushStrengthScale(0.01f);
        m_iDirection.SetVisible(false);
        break;
    case toolSmooth:
        m_bSmooth = true;
        m_bAffectAllLayers.SetVisible(true);
        m_iDirection.SetVisible(false);
        m_bOrientToSurface.SetSeparator(false);
        break;
    case toolAmplify:
        m_bPlane = true;
        // The reversed sign turns the pull towards the plane into a push away from it, so high
        // areas rise and low ones sink. Unlike the four plane tools below, Amplify leaves
        // m_bGridPlane on.
        m_fPlaneFactor = -1.0f;
        SetBrushStrengthScale(0.2f);
        m_bOrientToSurface.SetSeparator(false);
        break;
    case toolFlatten:
    case toolScrape:
    case toolFill:
    case toolWax:
        m_bPlane = true;
        m_bGridPlane = false;
        // Leaves the range from -s_fPlaneLimit to 0, while Fill keeps 0 to s_fPlaneLimit. Flatten
        // and Wax have both sides open.
        if (iTool == toolScrape)
            m_fPlaneLimitHigh = 0.0f;
        if (iTool == toolFill)
            m_fPlaneLimitLow = 0.0f;
        if (iTool == toolWax)
        {
            m_bWax = true;
            SetBrushStrengthScale(0.5f);
            // Replaces the 0.0625 that ApplyFirstUseDefaults has just stored; the strength scale
            // above is set every time because ResetTool puts it back to 1.
            if (bFirstUse)
                m_cStrokeSmoothing = CheckableFloat(true, 0.1f);
        }
        m_bOrientToSurface.SetSeparator(false);
        break;
    case toolBulge:
        m_bBulge = true;
        m_iDirection.SetVisible(false);
        break;
    case toolSpray:
        if (bFirstUse)
        {
            m_cStrokeSmoothing = CheckableFloat(true, 0.0625f);
            m_fBuildUpRate = 0.5f;
            // Built as a whole configuration because SetStamp takes just a switch and a file name,
            // with no way to ask for randomizing.
            StampConfiguration cStamp;
            cStamp.m_bEnabled = true;
            cStamp.m_bRandomize = true;
            cStamp.m_sFileName = QStringLiteral("Stamps/bw_brickTile.tif");
            SetStampConfig(cStamp);
        }
        break;
    case toolRepeat:
    case toolKnife:
        if (bFirstUse)
        {
            SetStamp(true, iTool == toolRepeat ? QStringLiteral("Stamps/bw_scale.tif") : QStringLiteral("Stamps/knife.tif"));
            m_cStrokeSmoothing = CheckableFloat(true, iTool == toolRepeat ? 0.0625f : 0.2625f);
            m_fBuildUpRate = 0.5f;
        }
        break;
    case toolFoamy:
        if (bFirstUse)
        {
            m_cStrokeSmoothing = CheckableFloat(false, 0.1125f);
            // Half the baseline build-up rate of 0.5.
            m_fBuildUpRate = 0.25f;
        }
        break;
    case toolImprint:
        // Hidden on each selection, as ResetTool shows them all again. The first-use values below
        // still apply to the hidden attributes: the size bias, for example, goes from the baseline
        // 25 to 100.
        for (Attribute *pAttribute : std::initializer_list<Attribute *>{&m_cPressure, &m_fBrushSizeBias,
                                                                        &m_fBrushStrengthBias, &m_fBuildUpRate, &m_eFlood,
                                                                        &m_cStrokeSmoothing, &m_cSteadyStroke})
            pAttribute->SetVisible(false);
        m_bDrawFromCenter.SetVisible(true);
        if (bFirstUse)
        {
            SetStamp(true, QStringLiteral("Stamps/rubble.tif"));
            m_cStrokeSmoothing = CheckableFloat(false, 0.1125f);
            SetFalloffIndex(7);
            m_fBuildUpRate = 1.0f;
            m_fBrushSizeBias = 100.0f;
            m_fBrushStrengthBias = 100.0f;
        }
        break;
    default:
        // Sculpt, and any identifier past the table: the common steps only.
        break;
    }
}

} // namespace kalvex
