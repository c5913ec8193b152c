/*
 * Registers the five preferences of the per-face set-up and reads them back as plain values. The
 * readers, except the one for the bleed distance, go through Variable(), which registers first and
 * then looks the attribute up by its key, so they work before any explicit registration. If the
 * node is missing or an attribute has another type, a reader falls back to the default used at
 * registration. The keys are shared by registration and lookup, so the two can't drift apart
 * within this file.
 */
#include "PtexcanvasPreferences.h"

#include "AttributeEnumeration.h"
#include "AttributeInstance.h"
#include "Kernel.h"
#include "Preferences.h"

#include <QCoreApplication>

namespace kalvex::ptexcanvas {

int BaseFaceExponent = 6;

namespace {

// SetUpPreferences() in PtexcanvasPlugin.cpp looks these keys up as literals, so a renamed key
// must be changed there as well.
const QString s_sHelp = QStringLiteral("Do not show PTEX Help");
const QString s_sBias = QStringLiteral("Create UVs bias");
const QString s_sGridDimension = QStringLiteral("Max UV grid dimension");
const QString s_sBSPTree = QStringLiteral("Use BSP Tree For PTEX UVs");
const QString s_sTileSize = QStringLiteral("PTEX Tile size");

QString tr(const char *pText)
{
    return QCoreApplication::translate("Ptexcanvas", pText);
}

Preferences *PreferencesNode()
{
    RegisterPreferences();
    return Kernel()->Preferences();
}

template <typename T>
const T *Variable(const QString &sKey)
{
    const Preferences *pPreferences = PreferencesNode();
    // A missing attribute and one of another type both end as null, which the callers turn into
    // their default.
    return pPreferences ? dynamic_cast<const T *>(pPreferences->AttributeByID(sKey)) : nullptr;
}

} // namespace

void RegisterPreferences()
{
    Preferences *pPreferences = Kernel()->Preferences();
    // The tile size is registered last, so finding it means that the four before it have been
    // registered too. Keep it last when adding a preference.
    if (!pPreferences || pPreferences->AttributeByID(s_sTileSize))
        return;
    const QString sPaint = QStringLiteral("Paint");
    pPreferences->RegisterBoolVariable(s_sHelp, QString(), s_sHelp, QString(), false);
    pPreferences->RegisterEnumVariable(s_sBias, sPaint, tr("Create UVs bias"), tr("Paint"), 0);
    pPreferences->RegisterIntegerVariable(s_sGridDimension, sPaint, QStringLiteral("Max grid dimension"), tr("Paint"), 7);
    pPreferences->RegisterBoolVariable(s_sBSPTree, sPaint, s_sBSPTree, tr("Paint"), true);
    pPreferences->RegisterIntegerVariable(s_sTileSize, sPaint, s_sTileSize, tr("Paint"), 2048);
}

int CreateUVsBias()
{
    const auto *pBias = Variable<AttributeEnumeration>(s_sBias);
    return pBias ? pBias->Value() : 0;
}

int MaxGridDimension()
{
    const auto *pDimension = Variable<AttributeInstance<int>>(s_sGridDimension);
    return pDimension ? pDimension->Value() : 7;
}

bool UseTreePacking()
{
    const auto *pTree = Variable<AttributeInstance<bool>>(s_sBSPTree);
    return pTree ? pTree->Value() : true;
}

bool HelpSwitchedOff()
{
    const auto *pHelp = Variable<AttributeInstance<bool>>(s_sHelp);
    // Without the attribute the answer is false, so the help is shown.
    return pHelp && pHelp->Value();
}

void SetHelpSwitchedOff(bool bOff)
{
    // Called only to register the preferences; Variable() hands out const pointers, so the
    // attribute is looked up again below for writing.
    PreferencesNode();
    Preferences *pPreferences = Kernel()->Preferences();
    if (auto *pHelp = pPreferences ? dynamic_cast<AttributeInstance<bool> *>(pPreferences->AttributeByID(s_sHelp)) : nullptr)
        pHelp->SetValue(bOff, Attribute::tfSilent);
}

unsigned TileSizePreference()
{
    const auto *pSize = Variable<AttributeInstance<int>>(s_sTileSize);
    return pSize ? unsigned(pSize->Value()) : 2048u;
}

float PaintBleedDistance()
{
    // This value is a member of the framework's own node, so neither registration nor a key is
    // needed. Without the node the distance is 2.0.
    const Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? pPreferences->paintbleeddistance.Value() : 2.0f;
}

} // namespace kalvex::ptexcanvas
