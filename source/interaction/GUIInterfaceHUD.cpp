// The catalogue of heads-up messages: each message type fixes the HUD position, the category
// (0 information, 1 help) and whether the message expires, and builds its HTML from two text
// arguments. Fixed texts are translated before their arguments are filled in.
#include "interaction/GUIInterface.h"

#include "Geometry.h"
#include "interaction/InterfaceWidgets.h"
#include "mesh/XGeometry.h"
#include "mesh/XMesh.h"
#include "subdivision/XSubdivisionLevel.h"
#include "brush/Brush.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeySequence>

namespace GUI {
namespace {

// Looks the text up under the "GUI::Interface" context and returns it unchanged when no
// translation is installed. The argument has to be the literal source text with its %1 markers
// still in it, because a text already filled in would match no catalogue entry.
QString HUDText(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

// Each fragment is translated on its own and arg() fills only the fragment it follows. Level "3"
// with "1536" polygons gives "<h1>Level: 3</h1><br>Polygons: 1536".
QString LevelStatistics(const QString &sLevel, const QString &sPolygons)
{
    return HUDText("<h1>") + HUDText("Level: %1").arg(sLevel) + HUDText("</h1><br>") +
           HUDText("Polygons: %1").arg(sPolygons);
}

/// The mirroring texts of modes 0 to 7.
constexpr const char *s_aMirroringTexts[] = {"Mirroring Off",        "X Mirroring On",       "Y Mirroring On",
                                             "Z Mirroring On",       "Local X Mirroring On", "Local Y Mirroring On",
                                             "Local Z Mirroring On", "Tangent Mirroring On"};

// Kept as source text and translated when TangentMirrorText returns it, so it follows the language
// in use at that moment.
constexpr const char *s_pTangentSetUpText =
    "Tangent Mirroring is on, but it is not set up for the current object. To set up this object for tangent "
    "mirroring:<br><ol><li>Select the <b>Faces</b> tool under <b>Select/Move Tools</b></li><li>Select a pair of "
    "faces that cross the object's axis of symmetry</li><li>Under the <b>Mesh</b> menu, choose <b>Set Topological "
    "Axis</b></li></ol>";

} // namespace

// ShowHUDMessage and HideHUDMessage both take the position from here, so a type moved to another
// position is still found when it is hidden.
int Interface::HUDMessagePosition(int iType)
{
    switch (iType)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 13:
        return 2;
    case 5:
    case 6:
        return 6;
    case 7:
        return 3;
    // Types 10, 11, 14 and 15 land here, as does a number the catalogue does not know.
    default:
        return 5;
    }
}

// The switch fills in text, category and expiry, starting from an expiring information message,
// and one call at the end posts the result. A type without a case still reaches that call, with an
// empty text.
void Interface::ShowHUDMessage(int iType, const QString &sFirst, const QString &sSecond, const QString &)
{
    const int iPosition = HUDMessagePosition(iType);
    QString sText;
    int iCategory = 0;
    bool bExpires = true;
    switch (iType)
    {
    case 0:
    case 2:
    case 4:
        sText = LevelStatistics(sFirst, sSecond);
        break;
    case 1:
        sText = HUDText("No active geometry.");
        break;
    case 3:
        // arg() binds to the hint alone and not to the joined string, so the level statistics in
        // front are never searched for markers.
        sText = LevelStatistics(sFirst, sSecond) +
                HUDText("<br>To add a level, press <tt>%1</tt>").arg(HotkeyText(QStringLiteral("Subdivide faces")));
        break;
    case 5:
    {
        const QString sMove = HotkeyText(QStringLiteral("Stencil move"));
        const QString sRotate = HotkeyText(QStringLiteral("Stencil rotate"));
        const QString sScale = HotkeyText(QStringLiteral("Stencil scale"));
        const QString sHide = HotkeyText(QStringLiteral("Toggle stencil visibility"));
        // The four-argument arg() replaces all markers in one pass. Chained single calls would
        // also search the hotkey texts already inserted.
        sText = HUDText("Move Stencil: <tt>%1</tt><br>Rotate Stencil: <tt>%2</tt><br>Scale Stencil: "
                        "<tt>%3</tt><br><br>Hide Stencil: <tt>%4</tt>")
                    .arg(sMove, sRotate, sScale, sHide);
        iCategory = 1;
        bExpires = false;
        break;
    }
    case 6:
        sText = HUDText("Show Stencil: <tt>%1</tt>").arg(HotkeyText(QStringLiteral("Toggle stencil visibility")));
        iCategory = 1;
        break;
    case 7:
        // Without a name from the caller, the name of the current brush is used.
        sText = HUDText("The %1 brush is designed to work with a stencil. Please select a stencil.")
                    .arg(sFirst.isEmpty() ? BrushName() : sFirst);
        iCategory = 1;
        bExpires = false;
        break;
    case 10:
    {
        const int iMode = MirrorMode();
        // The range test keeps the index inside the eight texts; a mode outside 0 to 7 gives an
        // empty message. Mode 7 is then replaced by TangentMirrorText, which also decides whether
        // the message expires.
        sText = iMode >= 0 && iMode <= 7 ? HUDText(s_aMirroringTexts[iMode]) : QString();
        if (iMode == 7)
            sText = TangentMirrorText(bExpires);
        iCategory = 1;
        break;
    }
    case 11:
        // %1 occurs twice and both places receive the first argument: with "2" and "4" the text
        // says locked to level 2, current level 4, change back to level 2.
        sText = HUDText("You cannot sculpt on the selected sculpt layer.<br>It is locked to level <b>%1</b> and "
                        "the current level is <b>%2</b>.<br><br>To sculpt, you must select an available layer, "
                        "create a new layer, or change back to level <b>%1</b>.")
                    .arg(sFirst, sSecond);
        iCategory = 1;
        bExpires = false;
        break;
    case 13:
        sText = HUDText("This sculpt layer is locked to level %1.").arg(sFirst) + QStringLiteral("<br>") +
                HUDText("To hide or show it, you must set the model to the same level.");
        break;
    case 14:
        sText = ReplaceHotkeyReferences(sFirst);
        iCategory = 1;
        bExpires = false;
        break;
    case 15:
        // A message answers what the user just did ("Nothing selected", "You must create a
        // joint..."): it shows whatever the help-message preference says.
        sText = ReplaceHotkeyReferences(sFirst);
        iCategory = 2;
        break;
    default:
        break;
    }
    Widgets().AddHUDMessage(iCategory, bExpires, iPosition, sText);
}

// Only the position is passed on, so types that share one, such as 5 and 6, are not told apart
// here.
void Interface::HideHUDMessage(int iType)
{
    Widgets().HideHUDMessages(HUDMessagePosition(iType), true);
}

// Decides between the plain "on" text and the set-up instructions by comparing the size of a
// level's symmetry table with its face count. Although const, it can add a subdivision level to
// the active geometry.
QString Interface::TangentMirrorText(bool &outExpires) const
{
    outExpires = true;
    const QString sOn = HUDText(s_aMirroringTexts[7]);
    // With no active geometry the cast gives null as well, and the plain text is returned.
    const auto *pGeometry = dynamic_cast<const kalvex::XGeometry *>(m_pActiveGeometry);
    if (!pGeometry)
        return sOn;
    // A triangle base mesh without a mirror table is set up on its first subdivided level,
    // which is made here when the model has none yet.
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    if (pLevel && pLevel->Type() != kalvex::Topology::typeQuad && pLevel->m_aSymmetry.ItemCount() == 0)
        pLevel = pLevel->NextLevel(true);
    // A table that is set up has one entry per face. A level of 12 faces with 12 entries counts as
    // ready; with 0 entries the instructions appear and stay, since they take time to follow.
    if (pLevel && pLevel->m_aSymmetry.ItemCount() != pLevel->FaceCount())
    {
        outExpires = false;
        return HUDText(s_pTangentSetUpText);
    }
    return sOn;
}

// Replaces each %%function%% pair with the hotkey text of that function. In "Press %%Stencil
// move%%" the marks are at 6 and 20, so the 12 characters from 8 are the name and the 16 from 6
// are replaced. A mark without a partner stays in the text.
QString Interface::ReplaceHotkeyReferences(QString sText) const
{
    const QLatin1String sMark("%%");
    for (;;)
    {
        const qsizetype iFirst = sText.indexOf(sMark);
        if (iFirst < 0)
            break;
        const qsizetype iSecond = sText.indexOf(sMark, iFirst + 2);
        if (iSecond < 0)
            break;
        const QString sFunction = sText.mid(iFirst + 2, iSecond - iFirst - 2);
        sText.replace(iFirst, iSecond + 2 - iFirst, HotkeyText(sFunction));
    }
    return sText;
}

} // namespace GUI
