// What the Maskdab plug-in registers when it loads: the selection brush, the mesh selector
// and the plug-in record, whose initialisation function adds the two tools.
#include "CustomSelector.h"
#include "Maskdab.h"

#include "BrushConfiguration.h"
#include "Plugin.h"

namespace kalvex {

ClassDesc Maskdab::s_cMyClass(MarqueeBrush::StaticClass(), MarqueeBrush::StaticClass(), QStringLiteral("Maskdab"),
                              QStringLiteral("Maskdab"), &Maskdab::CreateInstances, 0, 2);

ClassDesc CustomSelector::s_cMyClass(MeshSelector::StaticClass(), MeshSelector::StaticClass(),
                                     QStringLiteral("CustomSelector"), QStringLiteral("Custom Mesh Selector"),
                                     &CustomSelector::CreateInstances, 0, 0);

namespace {

struct MaskdabTool
{
    const char *m_pName;
    const char *m_pTitle;
    const char *m_pHelp;
};

// The position sets the tool's ID: entry 0 becomes stFaces and entry 1 stObjects, so swapping them
// would swap what the tools do, and a third entry would make SetActiveConfiguration throw.
// QT_TRANSLATE_NOOP only marks the text for extraction and leaves it untranslated.
const MaskdabTool s_aMaskdabTools[] = {
    {QT_TRANSLATE_NOOP("Maskdab", "Faces"), QT_TRANSLATE_NOOP("Maskdab", "Paint Selection"),
     QT_TRANSLATE_NOOP("Maskdab", "The Paint Selection Tool selects the surface as you stroke over it.\n<p>To deselect "
                                  "the surface instead, hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key as "
                                  "you stroke.")},
    {QT_TRANSLATE_NOOP("Maskdab", "Objects"), QT_TRANSLATE_NOOP("Maskdab", "Mesh Selection"),
     QT_TRANSLATE_NOOP("Maskdab", "The Mesh Object Selection Tool selects mesh objects as you stroke over it.\n<p>To "
                                  "deselect the mesh objects instead, hold down the <b>${SHORTCUT:Draw "
                                  "inverse-NoMouse}</b> key as you stroke.")},
};

const char *const s_pMaskdabHelpTemplate = "<div style=\"background-color:Black; color:White;\">%1</div><p>%2";

// The context must match the one in the QT_TRANSLATE_NOOP marks, or the lookup falls back to the
// source text.
QString Translated(const char *pText)
{
    return QCoreApplication::translate("Maskdab", pText);
}

// Defined after both class descriptors: dynamic initialisation within one source file follows
// definition order, so they exist before this object receives RegisterTools, which uses
// StaticClass(). The date and time are those of this file's compilation.
const Plugin s_cMaskdabPlugin(QStringLiteral("Maskdab"), QStringLiteral("Maskdab"), QStringLiteral("Orvantis"),
                              QString(), QStringLiteral(__DATE__ " " __TIME__), &Maskdab::RegisterTools);

} // namespace

void Maskdab::RegisterTools()
{
    unsigned iID = 0;
    for (const MaskdabTool &cTool : s_aMaskdabTools)
    {
        // Each arg() replaces the lowest-numbered marker left, so the title fills %1 and the help
        // %2; a title that itself contained %1 would receive the help text there.
        const QString sHelp = QString::fromLatin1(s_pMaskdabHelpTemplate)
                                  .arg(Translated(cTool.m_pTitle), 0, QLatin1Char(' '))
                                  .arg(Translated(cTool.m_pHelp), 0, QLatin1Char(' '));
        // The name is passed both raw and translated, so one copy stays the same in every
        // language.
        BrushOperation::AddConfiguration(new BrushConfiguration(StaticClass(), iID++, QString::fromLatin1(cTool.m_pName),
                                                                Translated(cTool.m_pName),
                                                                QStringLiteral("Select/Move Tools"),
                                                                Translated("Select/Move Tools"), sHelp));
    }
}

} // namespace kalvex
