#include "gui/dialogs/PathPreferences.h"

#include "Kernel.h"
#include "Preferences.h"
#include "app/AppResources.h"
#include "app/KalvexApplication.h"
#include "foundation/ApplicationVersion.h"
#include "gui/dialogs/PathPreferencesForm.h"
#include "interaction/functions/HotkeyPresetTable.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "preferences/LanguageLists.h"
#include "preferences/RestartNotices.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace GUI {
namespace {

// Shows "Icons/<name>" of the application folder in the view, through a scene of its own.
void ShowPicture(QGraphicsView &cView, const char *pName)
{
    auto *pScene = new QGraphicsScene(&cView);
    pScene->addPixmap(QPixmap(QCoreApplication::applicationDirPath() + QStringLiteral("/Icons/") + QLatin1String(pName)));
    cView.setScene(pScene);
    cView.show();
}

} // namespace

PathPreferences::PathPreferences(kalvex::Preferences &cPreferences, QWidget *pParent)
    : QDialog(pParent), m_cPreferences(cPreferences), m_pForm(std::make_unique<PathPreferencesForm>())
{
    PathPreferencesForm &cForm = *m_pForm;
    cForm.setupUi(this);
    cForm.data->setText(cPreferences.datapath.Value());
    ShowPicture(*cForm.languagePic, "language.png");
    ShowPicture(*cForm.hotkeyPic, "hotkeys.png");
    ShowPicture(*cForm.pathPic, "workdir.png");
    // The dialog speaks the system's language until the user picks one; nothing is stored.
    kalvex::detail::ApplicationServices::Current().SetInterfaceLanguage(QLocale().name());
    cForm.retranslateUi(this);
    FillLists();
    connect(cForm.uiLang, &QComboBox::currentIndexChanged, this, &PathPreferences::OnLangUiChanged);
    connect(cForm.helpLang, &QComboBox::currentIndexChanged, this, &PathPreferences::OnLangHelpChanged);
    connect(cForm.hotkey, &QComboBox::currentIndexChanged, this, &PathPreferences::OnCurrentIndexChanged);
    connect(cForm.browseButton, &QPushButton::clicked, this, &PathPreferences::OnSetDataPath);
    // OK only runs the check, which closes the dialog on success; a failed check keeps it
    // open for another try.
    connect(cForm.buttonBox, &QDialogButtonBox::accepted, this, &PathPreferences::OnOK);
    kalvex::detail::CurrentRestartNotices().m_bLanguageShown = true;
}

PathPreferences::~PathPreferences()
{
    kalvex::detail::CurrentRestartNotices().m_bLanguageShown = false;
}

QString PathPreferences::CheckDataFolder(const QString &sFolder)
{
    if (sFolder.isEmpty() || (!QFileInfo::exists(sFolder) && !QDir().mkpath(sFolder)))
        return tr("Data directory does not exist!");
    QTemporaryFile cProbe(sFolder + QStringLiteral("/XXXXXX.tmp"));
    if (!QFileInfo(sFolder).isDir() || !cProbe.open())
        return tr("Data directory cannot be written!");
    return QString();
}

void PathPreferences::FillLanguages(QComboBox &cBox, int iKind)
{
    const QString sShown = cBox.currentData().toString();
    int iCurrent = cBox.currentIndex();
    const QSignalBlocker cBlocker(&cBox);
    cBox.clear();
    const QMap<QString, QString> aList = kalvex::detail::ApplicationServices::Current().LanguageList(iKind, false);
    const QLocale::Language eSystem = QLocale().language();
    for (auto it = aList.cbegin(); it != aList.cend(); ++it)
    {
        if (QLocale(it.value()).language() == eSystem)
        {
            cBox.insertItem(0, it.key(), it.value());
            if (iCurrent < 0)
                iCurrent = 0;
        }
        else
            cBox.addItem(it.key(), it.value());
    }
    // Translated display names may sort anew: the entry shown before is found by its code.
    if (const int iShown = sShown.isEmpty() ? -1 : cBox.findData(sShown); iShown >= 0)
        iCurrent = iShown;
    if (iCurrent < 0)
        iCurrent = cBox.findText(QStringLiteral("English (United States)"), Qt::MatchExactly);
    if (iCurrent < 0)
        iCurrent = cBox.findText(QStringLiteral("English"), Qt::MatchExactly);
    cBox.setCurrentIndex(std::max(iCurrent, 0));
}

void PathPreferences::FillLists()
{
    FillLanguages(*m_pForm->uiLang, kalvex::detail::llInterface);
    FillLanguages(*m_pForm->helpLang, kalvex::detail::llHelp);
    QComboBox &cHotkey = *m_pForm->hotkey;
    const QSignalBlocker cBlocker(&cHotkey);
    cHotkey.clear();
    HotkeyPresetTable &cPresets = HotkeyPresetTable::Instance();
    cPresets.ResetNames();
    const kalvex::Store<QString> &aNames = cPresets.PresetNames();
    for (uint32_t i = 0; i < aNames.ItemCount(); ++i)
        cHotkey.addItem(aNames[i]);
    cHotkey.setCurrentIndex(cPresets.ActivePreset());
}

void PathPreferences::OnSetDataPath()
{
    const QString sFolder = kalvex::Kernel()->GetDirectoryDialog(tr("Choose a directory"), m_pForm->data->text());
    if (!sFolder.isEmpty())
        m_pForm->data->setText(sFolder);
}

void PathPreferences::OnOK()
{
    const QString sFolder = QDir::fromNativeSeparators(m_pForm->data->text().trimmed());
    const QString sProblem = CheckDataFolder(sFolder);
    if (!sProblem.isEmpty())
    {
        kalvex::detail::ApplicationServices::Current().MessageBox(kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(), sProblem);
        kalvex::detail::InterfaceServices::Current().SetFirstModifierHeld(false);
        return;
    }
    m_cPreferences.datapath = sFolder;
    const QString sInterface = m_pForm->uiLang->currentData().toString();
    const QString sHelp = m_pForm->helpLang->currentData().toString();
    if (!sInterface.isEmpty())
        m_cPreferences.langui.SetValue(sInterface, 0);
    if (!sHelp.isEmpty())
        m_cPreferences.langhelp.SetValue(sHelp, 0);
    if (!sInterface.isEmpty())
        m_cPreferences.locale.SetValue(sInterface, 0);
    accept();
}

void PathPreferences::OnCurrentIndexChanged(int iIndex)
{
    HotkeyPresetTable::Instance().SetActivePreset(iIndex);
}

void PathPreferences::OnLangUiChanged(int iIndex)
{
    const QString sCode = m_pForm->uiLang->itemData(iIndex).toString();
    m_cPreferences.langui.SetValue(sCode, 0);
    kalvex::detail::ApplicationServices::Current().SetInterfaceLanguage(m_cPreferences.langui.Value());
    if (KalvexApplication *pApplication = KalvexApplication::Instance())
        pApplication->LoadTranslators(0);
    m_pForm->retranslateUi(this);
    FillLists();
    if (const int iHelp = m_pForm->helpLang->findData(sCode, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive); iHelp >= 0)
        m_pForm->helpLang->setCurrentIndex(iHelp);
    // The relabelled, word-wrapped texts may need another height at the same width.
    const int iHeight = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
    setGeometry(QRect(geometry().topLeft(), QSize(width(), std::max(iHeight, minimumSizeHint().height()))));
}

void PathPreferences::OnLangHelpChanged(int iIndex)
{
    const QString sCode = m_pForm->helpLang->itemData(iIndex).toString();
    if (kalvex::detail::CurrentAppResources().m_aLinks.contains(sCode))
        m_cPreferences.langhelp.SetValue(sCode, 0);
}

} // namespace GUI
