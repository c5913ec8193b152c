#include "gui/dialogs/PSDWatcherDialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QTime>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace GUI {
namespace {

QString Tr(const char *pText)
{
    return QCoreApplication::translate("GUI::PSDWatcherDialog", pText);
}

} // namespace

PSDWatcherDialog::PSDWatcherDialog(QWidget *pParent, const QString &sFile, const QString &sText)
    : QDialog(pParent), m_sFile(sFile), m_pWatcher(new QFileSystemWatcher(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    const QString sName = QFileInfo(sFile).fileName();
    setWindowTitle(Tr("PSD Exchange"));
    auto *pLayout = new QVBoxLayout(this);
    auto *pText = new QLabel(sText.isEmpty() ? Tr("Paint on %1 in your image editor and save it, then re-import it.").arg(sName)
                                             : sText,
                             this);
    pText->setWordWrap(true);
    pLayout->addWidget(pText);
    m_pStatus = new QLabel(this);
    pLayout->addWidget(m_pStatus);
    auto *pButtons = new QDialogButtonBox(this);
    QPushButton *pReload = pButtons->addButton(Tr("Re-Import %1").arg(sName), QDialogButtonBox::AcceptRole);
    pReload->setObjectName(QStringLiteral("reimport"));
    pButtons->addButton(QDialogButtonBox::Close);
    pLayout->addWidget(pButtons);
    connect(pReload, &QPushButton::clicked, this, [this] { Reload(); });
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_pWatcher, &QFileSystemWatcher::fileChanged, this, [this] { OnFileChanged(); });
    m_pWatcher->addPath(sFile);
}

PSDWatcherDialog::~PSDWatcherDialog() = default;

void PSDWatcherDialog::Reload()
{
    if (m_fReload)
        m_fReload(m_sFile);
}

void PSDWatcherDialog::OnFileChanged()
{
    m_pStatus->setText(Tr("Changed at %1").arg(QTime::currentTime().toString()));
    if (!m_pWatcher->files().contains(m_sFile) && QFileInfo::exists(m_sFile))
        m_pWatcher->addPath(m_sFile);
}

} // namespace GUI
