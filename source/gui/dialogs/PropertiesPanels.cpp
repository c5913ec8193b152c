/*
 * Chooses which page widget the properties window gets for a kind word. A fixed table pairs kinds
 * with maker functions, and a kind it lacks gets the plain list. An installed maker replaces the
 * table for creation only: HasKindPanel still answers from the table.
 */
#include "gui/dialogs/PropertiesPanels.h"

#include "gui/brushes/BrushProperties.h"
#include "gui/dialogs/CurveProperties.h"
#include "gui/dialogs/PropertyList.h"

#include <utility>

namespace GUI {

namespace {

PropertyList *MakeBrushPage(QWidget *pOwner)
{
    return new BrushProperties(pOwner);
}

PropertyList *MakeCurvePage(QWidget *pOwner)
{
    return new CurveProperties(pOwner);
}

PropertyList *MakePlainList(QWidget *pOwner)
{
    return new PropertyList(pOwner);
}

struct PanelMaker
{
    const char *m_pKind;
    PropertyList *(*m_pMake)(QWidget *pOwner);
};

constexpr PanelMaker s_aPanelMakers[] = {
    {"Brush", MakeBrushPage},
    {"Stamp", MakeBrushPage},
    {"Curve", MakeCurvePage},
};

const PanelMaker *FindMaker(const QString &sKind)
{
    for (const PanelMaker &cMaker : s_aPanelMakers)
        if (sKind == QLatin1String(cMaker.m_pKind))
            return &cMaker;
    return nullptr;
}

// Constant initialisation makes this null before any dynamic initialiser runs, so a maker
// installed that early is not overwritten.
constinit KindPanelMaker s_pInstalledMaker = nullptr;

} // namespace

bool HasKindPanel(const QString &sKind)
{
    return FindMaker(sKind) != nullptr;
}

PropertyList *CreateKindPanel(const QString &sKind, QWidget *pOwner)
{
    if (s_pInstalledMaker)
        return s_pInstalledMaker(sKind, pOwner);
    const PanelMaker *pMaker = FindMaker(sKind);
    return (pMaker ? pMaker->m_pMake : MakePlainList)(pOwner);
}

KindPanelMaker InstallKindPanelMaker(KindPanelMaker pMaker)
{
    return std::exchange(s_pInstalledMaker, pMaker);
}

} // namespace GUI
