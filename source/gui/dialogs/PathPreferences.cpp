#include "gui/dialogs/PathPreferences.h"

#include "Preferences.h"
#include "objectmodel/ApplicationServices.h"
#include "foundation/ApplicationVersion.h"
#include "preferences/LanguageLists.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace GUI {
namespace {

// Fills the combo box with the list (display text shown, code as data) and selects the code.
void FillLanguages(QComboBox &cBox, const QMap<QString, QString> &aList, const QString &sCode)
{
    for (auto it = aList.cbegin(); it != aList.cend(); ++it)
        cBox.addItem(it.key(), it.value());
    const int iIndex = cBox.findData(sCode);
    if (iIndex >= 0)
        cBox.setCurrentIndex(iIndex);
}

} // namespace

PathPreferences::PathPreferences(kalvex::Preferences &cPreferences, QWidget *pParent)
    : QDialog(pParent), m_cPreferences(cPreferences), m_pDataFolder(new QLineEdit(cPreferences.datapath.Value(), this)),
      m_pInterfaceLanguage(new QComboBox(this)), m_pHelpLanguage(new QComboBox(this))
{
    setWindowTitle(kalvex::ApplicationTitle());
    const auto &cServices = kalvex::detail::ApplicationServices::Current();
    FillLanguages(*m_pInterfaceLanguage, cServices.LanguageList(kalvex::detail::llInterface, true), cPreferences.langui.Value());
    FillLanguages(*m_pHelpLanguage, cServices.LanguageList(kalvex::detail::llHelp, true), cPreferences.langhelp.Value());

    auto *pBrowse = new QPushButton(tr("Browse..."), this);
    connect(pBrowse, &QPushButton::clicked, this, [this] {
        const QString sFolder = QFileDialog::getExistingDirectory(this, tr("Data Directory"), m_pDataFolder->text());
        if (!sFolder.isEmpty())
            m_pDataFolder->setText(QDir::fromNativeSeparators(sFolder));
    });
    auto *pFolderRow = new QHBoxLayout;
    pFolderRow->addWidget(m_pDataFolder, 1);
    pFolderRow->addWidget(pBrowse);

    auto *pForm = new QFormLayout;
    pForm->addRow(tr("Data Directory"), pFolderRow);
    pForm->addRow(tr("Interface Language"), m_pInterfaceLanguage);
    pForm->addRow(tr("Help Language"), m_pHelpLanguage);

    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &PathPreferences::accept);

    auto *pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);
}

QString PathPreferences::CheckDataFolder(const QString &sFolder)
{
    if (sFolder.isEmpty() || !QDir().mkpath(sFolder))
        return tr("Data directory does not exist!");
    QFile cProbe(sFolder + QStringLiteral("/test.tmp"));
    if (!cProbe.open(QIODevice::WriteOnly))
        return tr("Data directory cannot be written!");
    cProbe.close();
    cProbe.remove();
    return QString();
}

bool PathPreferences::Apply()
{
    const QString sFolder = QDir::fromNativeSeparators(m_pDataFolder->text().trimmed());
    const QString sProblem = CheckDataFolder(sFolder);
    if (!sProblem.isEmpty())
    {
        kalvex::detail::ApplicationServices::Current().MessageBox(kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(), sProblem);
        return false;
    }
    m_cPreferences.datapath = sFolder;
    const QString sInterface = m_pInterfaceLanguage->currentData().toString();
    const QString sHelp = m_pHelpLanguage->currentData().toString();
    if (!sInterface.isEmpty())
        m_cPreferences.langui.SetValue(sInterface, 0);
    if (!sHelp.isEmpty())
        m_cPreferences.langhelp.SetValue(sHelp, 0);
    if (!sInterface.isEmpty())
        m_cPreferences.locale.SetValue(sInterface, 0);
    return true;
}

void PathPreferences::accept()
{
    if (Apply())
        QDialog::accept();
}

} // namespace GUI
