#include "gui/dialogs/PSDWatcherDialog.h"

#include "Error.h"

#include <QtCore/QFileInfo>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

PSDWatcherDialog::PSDWatcherDialog(QWidget *pParent, const QString &sPath, const QString &sData)
    : QDialog(pParent, Qt::Tool), m_sPath(sPath), m_sData(sData)
{
    // Closed from the title bar it goes as well.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    const QString sName = Name();
    setWindowTitle(tr("Watching File \"%1\"").arg(sName));

    // The message is rich text (the re-imported state breaks its line with a tag), so the
    // name is shown escaped.
    m_pMessage = new QLabel(tr("You can now edit \"%1\" in your external editor.").arg(sName.toHtmlEscaped()), this);
    m_pMessage->setTextFormat(Qt::RichText);
    m_pReimport = new QPushButton(tr("Re-Import %1").arg(sName), this);
    m_pReimport->setObjectName(QStringLiteral("reimport"));
    m_pReimport->setEnabled(false);
    m_pClose = new QPushButton(tr("Close"), this);
    auto *pButtons = new QHBoxLayout;
    pButtons->addWidget(m_pReimport);
    pButtons->addWidget(m_pClose);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addSpacing(10);
    pLayout->addWidget(m_pMessage);
    pLayout->addSpacing(10);
    pLayout->addLayout(pButtons);

    connect(m_pReimport, &QPushButton::clicked, this, &PSDWatcherDialog::OnReload);
    connect(m_pClose, &QPushButton::clicked, this, &PSDWatcherDialog::OnSelfDestruct);
    m_pWatcher = new QFileSystemWatcher(this);
    m_pWatcher->addPath(m_sPath);
    connect(m_pWatcher, &QFileSystemWatcher::fileChanged, this, &PSDWatcherDialog::OnPSDChange);
    m_cLastModified = QFileInfo(m_sPath).lastModified();
}

PSDWatcherDialog::~PSDWatcherDialog() = default;

QString PSDWatcherDialog::Name() const
{
    return QFileInfo(m_sPath).fileName();
}

void PSDWatcherDialog::OnReload()
{
    // A re-import may run events (a message, a progress bar) in which the window goes.
    const QPointer<PSDWatcherDialog> pSelf(this);
    const QString sPath = m_sPath;
    const QString sData = m_sData;
    try
    {
        emit ReloadRequested(sPath, sData);
        if (pSelf && m_fReload)
        {
            const ReloadCallback fReload = m_fReload;
            fReload(sPath, sData);
        }
    }
    catch (kalvex::Error *pError)
    {
        // Nothing came back: the window stays as it was, so the artist can try again.
        pError->Report(tr("Cannot re-import %1: ").arg(QFileInfo(sPath).fileName()));
        return;
    }
    if (!pSelf)
        return;
    m_pMessage->setText(
        tr("You can make additional changes to \"%1\"<br>in your editor, or close this window.").arg(Name().toHtmlEscaped()));
    m_bReimported = true;
    m_pReimport->setEnabled(false);
}

void PSDWatcherDialog::OnPSDChange()
{
    const QFileInfo cFile(m_sPath);
    if (!cFile.exists())
    {
        // Editors often delete and write anew: the file has a second to come back.
        QTimer::singleShot(1000, this, &PSDWatcherDialog::OnFileDoubleCheck);
        return;
    }
    if (cFile.lastModified() != m_cLastModified)
    {
        m_cLastModified = cFile.lastModified();
        ShowChanged(Name());
    }
    // A file replaced by another of the same name is no longer watched.
    if (m_pWatcher->files().isEmpty())
        m_pWatcher->addPath(m_sPath);
}

void PSDWatcherDialog::OnFileDoubleCheck()
{
    const QFileInfo cFile(m_sPath);
    if (!cFile.exists())
    {
        OnSelfDestruct();
        return;
    }
    if (m_pWatcher->files().isEmpty())
        m_pWatcher->addPath(m_sPath);
    m_cLastModified = cFile.lastModified();
    ShowChanged(Name());
}

void PSDWatcherDialog::OnSelfDestruct()
{
    hide();
    deleteLater();
}

void PSDWatcherDialog::ShowChanged(const QString &sName)
{
    const QString sText = m_bReimported ? tr("%1 has changed since you last re-imported it.")
                                        : tr("%1 has changed since you exported it.");
    m_pMessage->setText(sText.arg(sName.toHtmlEscaped()));
    m_pReimport->setEnabled(true);
}

} // namespace GUI
