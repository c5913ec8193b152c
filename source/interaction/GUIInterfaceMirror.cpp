// The controller's mirror settings: the preferences for a built-in brush, the current
// operation's mirror configuration for a plug-in brush.
#include "interaction/GUIInterface.h"

#include "BrushOperation.h"
#include "Kernel.h"
#include "MirrorConfiguration.h"
#include "Preferences.h"
#include "brush/Brush.h"
#include "interaction/InterfaceWidgets.h"
#include "render/SceneView.h"

namespace GUI {
namespace {

/// The mirror modes: 0 off, 1 to 3 X, Y, Z, 4 to 6 local X, Y, Z, 7 tangent.
constexpr int s_iLastMirrorMode = 7;
// Equal to the last mode but used differently: this one names a mode, the other is the upper bound
// of the range check.
constexpr int s_iTangentMirrorMode = 7;
// Local modes are the plain axis plus 3, so local Y is 2 + 3 = 5.
constexpr int s_iLocalModeOffset = 3;

// The getters return references, so their "nothing" must outlive the call. One static empty store
// serves them all.
const kalvex::Store<kalvex::Vector> &EmptyVectors()
{
    static const kalvex::Store<kalvex::Vector> s_aEmpty("mirror none");
    return s_aEmpty;
}

} // namespace

// The result is not always a count: for a built-in brush -1 stands for tangent mirroring and 0 for
// no mirroring.
int Interface::MirrorPlanes() const
{
    if (IsBuiltInBrush())
    {
        const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
        return pPreferences ? pPreferences->mirrorplanes.Value() : 0;
    }
    return m_pOperation ? m_pOperation->MirrorConfig().MirrorPlanes() : 0;
}

// For a built-in brush this refers to the preferences' own store, so a later SetMirrorMode shows
// through a reference still held.
const kalvex::Store<kalvex::Vector> &Interface::MirrorPlaneNormals() const
{
    if (IsBuiltInBrush())
    {
        const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
        return pPreferences ? pPreferences->m_aMirrorNormals : EmptyVectors();
    }
    return m_pOperation ? m_pOperation->MirrorConfig().MirrorPlaneNormals() : EmptyVectors();
}

const kalvex::Store<kalvex::Vector> &Interface::MirrorPlanePositions() const
{
    if (IsBuiltInBrush())
    {
        const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
        return pPreferences ? pPreferences->m_aMirrorPositions : EmptyVectors();
    }
    return m_pOperation ? m_pOperation->MirrorConfig().MirrorPlanePositions() : EmptyVectors();
}

// Copies normals and positions into the caller's lists, emptied first, and returns whether they
// are local. False can also mean that mirroring is off; the lists are empty then. Each list is
// copied by its own count, so their lengths need not match.
bool Interface::MirrorPlaneNormals(QList<kalvex::Vector> &outNormals, QList<kalvex::Vector> &outPositions) const
{
    outNormals.clear();
    outPositions.clear();
    if (MirrorPlanes() == 0)
        return false;
    const kalvex::Store<kalvex::Vector> &aNormals = MirrorPlaneNormals();
    const kalvex::Store<kalvex::Vector> &aPositions = MirrorPlanePositions();
    for (uint32_t i = 0; i < aNormals.ItemCount(); ++i)
        outNormals.append(aNormals[i]);
    for (uint32_t i = 0; i < aPositions.ItemCount(); ++i)
        outPositions.append(aPositions[i]);
    return IsMirrorLocal();
}

bool Interface::IsMirrorLocal() const
{
    if (IsBuiltInBrush())
    {
        const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
        return pPreferences && pPreferences->mirrorlocal.Value();
    }
    return m_pOperation && m_pOperation->MirrorConfig().IsMirrorLocal();
}

int Interface::MirrorMode() const
{
    // No tool, or a plug-in brush: the operation's mode, 0 while its class is missing.
    if (!m_pBrush || m_pBrush->m_iOperationType == Brush::s_iClassBrushType)
        return m_pOperation ? m_pOperation->MirrorConfig().MirrorMode() : 0;
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!pPreferences)
        return 0;
    // 0 and -1 are answered before the normals are read, because SetMirrorMode stores a zero
    // normal for both and no axis could be found from it.
    const int iPlanes = pPreferences->mirrorplanes.Value();
    if (iPlanes == 0)
        return 0;
    if (iPlanes == -1)
        return s_iTangentMirrorMode;
    const kalvex::Store<kalvex::Vector> &aNormals = pPreferences->m_aMirrorNormals;
    const kalvex::Vector cNormal = aNormals.ItemCount() > 0 ? aNormals[0] : kalvex::Vector(0.0f, 0.0f, 0.0f);
    // The first nonzero component decides, and Z is what remains: (0, 1, 0) gives 2, while a
    // missing normal gives 3.
    const int iAxis = cNormal.x != 0.0f ? 1 : cNormal.y != 0.0f ? 2 : 3;
    // Local modes exist for a single plane only. With several planes the axis of the first is
    // reported, without the offset.
    return iPlanes == 1 && pPreferences->mirrorlocal.Value() ? iAxis + s_iLocalModeOffset : iAxis;
}

// Writes the mode to the preferences and also to the current operation, if there is one, so both
// kinds of brush read the same setting.
void Interface::SetMirrorMode(int iMode)
{
    // A mode outside the table would write one plane with a zero normal, whose reflection
    // makes every mirrored position NaN.
    if (iMode < 0 || iMode > s_iLastMirrorMode)
        return;
    const bool bLocal = iMode >= 4 && iMode <= 6;
    // Mode 5 becomes axis 2 with the local flag set. Modes 0 and 7 pass through unchanged and
    // become plane counts 0 and -1 below.
    const int iAxis = bLocal ? iMode - s_iLocalModeOffset : iMode;
    if (kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences())
    {
        pPreferences->mirrorlocal.SetValue(bLocal, 0);
        pPreferences->mirrorplanes.SetValue(iAxis == 0 ? 0 : iAxis == s_iTangentMirrorMode ? -1 : 1, 0);
        kalvex::Store<kalvex::Vector> &aNormals = pPreferences->m_aMirrorNormals;
        const kalvex::Vector cNormal(iAxis == 1 ? 1.0f : 0.0f, iAxis == 2 ? 1.0f : 0.0f, iAxis == 3 ? 1.0f : 0.0f);
        // Only the first normal is replaced, which is enough for the single plane written above;
        // an empty store gets its first entry.
        if (aNormals.ItemCount() == 0)
            aNormals.Add(cNormal);
        else
            aNormals[0] = cNormal;
    }
    if (m_pOperation)
    {
        kalvex::MirrorConfiguration cConfiguration;
        cConfiguration.SetMirrorMode(iMode);
        m_pOperation->SetMirrorConfig(cConfiguration);
    }
}

// Changes what the view displays, not the mirror mode itself. The menu checks and the redraw
// follow even when there is no current view.
void Interface::ShowMirrorAxis(int iMode)
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        pView->m_iMirrorAxis = iMode;
    Widgets().UpdateMenuChecks();
    Widgets().RedrawView();
}

} // namespace GUI
