/*
 * Builds the table of dialog kinds and creates dialogs from it by class name.
 * RegisterDialogKinds() must run first, since CreateDialog() finds nothing in an empty table. A
 * lookup turns the class name into a row index and asks the factory in that row for the widget.
 * The table stores plain factory pointers, so the factories are function-local statics that
 * outlive the call.
 */
#include "gui/dialogs/DialogKinds.h"

#include "Kernel.h"
#include "gui/dialogs/HotkeyEditor.h"
#include "gui/dialogs/LogWindow.h"
#include "gui/dialogs/NodeTableDialog.h"
#include "gui/dialogs/PreferencesDialog.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/dialogs/SceneInfoDialog.h"
#include "gui/dialogs/StyleSheetEditor.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "gui/layers/LayerFilterList.h"
#include "gui/widgets/ImageBrowserDialog.h"
#include "gui/widgets/MTray.h"

#include <QtCore/QCoreApplication>

namespace GUI {

namespace {

// Appends to all four lists together, because one index must address the same kind in each. The
// label is translated here, once, so a translator installed later does not change it.
void AddKind(const DialogFactory *pFactory, const char *pClassName, const char *pLabel, bool bTranslated = true)
{
    DialogKinds &cTable = DialogKinds::Table();
    cTable.m_aFactories.append(pFactory);
    cTable.m_aClassNames.append(QString::fromLatin1(pClassName));
    cTable.m_aLabels.append(QString::fromLatin1(pLabel));
    cTable.m_aTranslatedLabels.append(bTranslated ? QCoreApplication::translate("GUI::Dialog", pLabel) : QString::fromLatin1(pLabel));
}

} // namespace

// The base matches no kind; a factory that does not override this yields null.
QWidget *DialogFactory::Create(const QString &, QWidget *, const QString &) const
{
    return nullptr;
}

// Built on first use, so it can be called during static initialisation.
DialogKinds &DialogKinds::Table()
{
    static DialogKinds s_cTable;
    return s_cTable;
}

void RegisterDialogKinds()
{
    // Rows in menu order, once per process. Kinds whose own window this build lacks open
    // an empty panel of their name.
    if (!DialogKinds::Table().m_aClassNames.isEmpty())
        return;
    static const HotkeyEditor::Factory s_cHotkeyEditor;
    static const ImageBrowserDialog::Factory s_cImageBrowser;
    static const CombinedLayerDialog::Factory s_cLayers;
    static const LayerFilterList::Factory s_cFilters;
    static const LogWindow::Factory s_cLogWindow;
    static const SceneInfoDialog::Factory s_cSceneInfo;
    static const PreferencesDialog::Factory s_cPreferences;
    static const NodeTableDialog::Factory s_cNodeTable;
    static const PropertiesDialog::Factory s_cProperties;
    static const MTray::Factory s_cTray;
    static const StyleSheetEditor::Factory s_cStyleSheetEditor;
    // The order of these calls fixes the row indices: "HotkeyEditor" is row 0, "MTray" row 9. Each
    // name must equal the one its factory answers to, or the row is found but Create returns null.
    AddKind(&s_cHotkeyEditor, "HotkeyEditor", QT_TRANSLATE_NOOP("GUI::Dialog", "Hotkeys"));
    AddKind(&s_cImageBrowser, "ImageBrowserDialog", QT_TRANSLATE_NOOP("GUI::Dialog", "Image Browser"));
    AddKind(&s_cLayers, "CombinedLayerDialog", QT_TRANSLATE_NOOP("GUI::Dialog", "Layers"));
    AddKind(&s_cFilters, "LayerFilterList", QT_TRANSLATE_NOOP("GUI::Dialog", "Viewport Filters"));
    AddKind(&s_cLogWindow, "LogWindow", QT_TRANSLATE_NOOP("GUI::Dialog", "Log"));
    AddKind(&s_cSceneInfo, "SceneInfoDialog", QT_TRANSLATE_NOOP("GUI::Dialog", "Object List"));
    AddKind(&s_cPreferences, "PreferencesDialog", QT_TRANSLATE_NOOP("GUI::Dialog", "Preferences"));
    AddKind(&s_cNodeTable, "NodeTableDialog", QT_TRANSLATE_NOOP("GUI::Dialog", "Node View"));
    AddKind(&s_cProperties, "PropertiesDialog", QT_TRANSLATE_NOOP("GUI::Dialog", "Properties"));
    AddKind(&s_cTray, "MTray", QT_TRANSLATE_NOOP("GUI::Dialog", "Tray"));
    // Read once, at registration: switching test mode on later adds no row. The kernel must exist
    // by now.
    if (kalvex::Kernel()->IsTestModeOn())
        AddKind(&s_cStyleSheetEditor, "StyleSheetEditor", "Style Sheet Editor", false);
}

QWidget *CreateDialog(const QString &sKind, QWidget *pParent, const QString &sName)
{
    const DialogKinds &cTable = DialogKinds::Table();
    // Exact, case-sensitive search for the first match; "logwindow" gives -1 and so a null result.
    const qsizetype iRow = cTable.m_aClassNames.indexOf(sKind);
    return iRow < 0 ? nullptr : cTable.m_aFactories[iRow]->Create(sKind, pParent, sName);
}

} // namespace GUI
