/*
 * Fills a text view once from the default log's file, then extends it through the log's signal.
 * The constructor sets up both, and without a default log the view starts empty and stays
 * unconnected; a log whose file cannot be opened still delivers its new texts. The view lies
 * outside the layout, so the constructor and resizeEvent both have to place it.
 */
#include "gui/dialogs/LogWindow.h"

#include "Kernel.h"
#include "LogFile.h"
#include "gui/dialogs/HelpButton.h"

#include <QtCore/QFile>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

namespace {

// The file the default log writes, or an empty name when the log is not a file.
QString LogFileName()
{
    kalvex::utils::LogFile *pLog = kalvex::utils::LogFile::Default();
    const QFile *pFile = pLog ? pLog->findChild<QFile *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return pFile ? pFile->fileName() : QString();
}

} // namespace

LogWindow::LogWindow(QWidget *pParent, const QString &) : Dialog(pParent, QStringLiteral("log")), DialogChain(this)
{
    setModal(false);
    setWindowTitle(tr("Log"));
    // The window is still hidden, so Qt holds the resize event back until it is shown; resizeEvent
    // uses m_pText, which does not exist yet.
    resize(400, 160);

    // The text view is placed by hand (see resizeEvent); the layout keeps its room free
    // above the row of buttons.
    m_pText = new QTextEdit(this);
    m_pText->setReadOnly(true);
    m_pHelp = new kalvex::HelpButton(this, QStringLiteral("LogHelp"), tr("Help..."));
    m_pHelp->setFixedWidth(80);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_pButtons->button(QDialogButtonBox::Ok)->setText(tr("Done"));
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addStretch(1);
    auto *pRow = new QHBoxLayout();
    pRow->addWidget(m_pHelp, 1);
    pRow->addWidget(m_pButtons);
    pLayout->addLayout(pRow);
    // At 400 × 160 the view gets 397 × 117, which leaves the strip below it to the buttons.
    m_pText->setGeometry(2, 2, width() - 3, height() - 43);

    QFile cFile(LogFileName());
    if (!cFile.fileName().isEmpty() && cFile.open(QIODevice::ReadOnly | QIODevice::Text))
        m_pText->setPlainText(QString::fromUtf8(cFile.readAll()));
    if (kalvex::utils::LogFile *pLog = kalvex::utils::LogFile::Default())
        connect(pLog, &kalvex::utils::LogFile::logged, this, &LogWindow::Log, Qt::QueuedConnection);
}

LogWindow::~LogWindow() = default;

void LogWindow::Log(const QString &sText)
{
    if (isEnabled())
        m_pText->append(sText);
}

void LogWindow::ShowAsWindow()
{
    // setParent hides the window, so show() has to come after it.
    setParent(kalvex::Kernel()->MainWindow(), Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    move(600, 600);
    show();
    resize(400, 140);
}

void LogWindow::resizeEvent(QResizeEvent *pEvent)
{
    Dialog::resizeEvent(pEvent);
    m_pText->setGeometry(2, 2, width() - 3, height() - 43);
}

void LogWindow::closeEvent(QCloseEvent *pEvent)
{
    Dialog::closeEvent(pEvent);
    // A refused close leaves the window open, so it must then stay in the chain.
    if (pEvent->isAccepted())
        Unlink();
}

QWidget *LogWindow::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    // Any other kind gives null, and no window is made.
    return sKind == QLatin1String("LogWindow") ? new LogWindow(pParent, sName) : nullptr;
}

} // namespace GUI
