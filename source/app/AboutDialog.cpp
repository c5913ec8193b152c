/*
 * Builds the About box and runs it modally. The constructor lays out the widgets and fills the
 * page through ReadPage, which tries the locale names from PageLocales in turn until a file opens.
 * RunAboutDialog then replaces the product line's initial text with the build identifier before it
 * shows the dialog.
 */
#include "app/AboutDialog.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "app/BuildIdentifier.h"
#include "gui/dialogs/ModalDialogRunner.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

AboutDialog::AboutDialog(QWidget *pParent)
    : QDialog(pParent, Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    m_pPage = new QTextBrowser(this);
    m_pPage->setReadOnly(true);
    m_pPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pPage->setHtml(ReadPage(kalvex::Kernel()->ApplicationDirectory()));

    m_pBanner = new QLabel(this);
    const QPixmap cBanner(QStringLiteral("Icons/AboutBoxBanner.png"));
    m_pBanner->setPixmap(cBanner);
    // The page takes its height from the banner, so the picture has to be loaded before this.
    m_pPage->setFixedSize(s_iPageWidth, cBanner.height());

    m_pProductLine = new QLineEdit(tr("Orvantis Kalvex"), this);
    m_pProductLine->setReadOnly(true);

    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *pRow = new QHBoxLayout();
    pRow->addWidget(m_pBanner);
    pRow->addWidget(m_pPage);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pProductLine);
    pLayout->addLayout(pRow);
    pLayout->addWidget(pButtons);

    setSizeGripEnabled(false);
    setWindowTitle(kalvex::ApplicationTitle());
}

QStringList AboutDialog::PageLocales()
{
    const QString sDefault = QLocale().name();
    const QString sSystem = QLocale::system().name();
    // The order runs from specific to general. A default locale de_AT on a fr_FR system gives
    // de_AT, de, fr_FR, fr, en_US, en and the empty name.
    return {sDefault, sDefault.left(2), sSystem, sSystem.left(2), QStringLiteral("en_US"), QStringLiteral("en"), QString()};
}

QString AboutDialog::ReadPage(const QString &sApplicationFolder)
{
    for (const QString &sLocale : PageLocales())
    {
        const QString sPath = sLocale.isEmpty() ? QStringLiteral("%1/help/about.html").arg(sApplicationFolder)
                                                : QStringLiteral("%1/help/about.%2.html").arg(sApplicationFolder, sLocale);
        QFile cFile(sPath);
        // The first file that opens ends the search, even if it is empty; one that can not be
        // opened is passed over like a missing one.
        if (cFile.open(QIODevice::ReadOnly))
            return QString::fromUtf8(cFile.readAll());
    }
    return QString();
}

namespace kalvex::detail {

void RunAboutDialog(QWidget *pMainWindow)
{
    // The dialog lives on the stack, so it and its child widgets are destroyed when the modal run
    // returns.
    AboutDialog cDialog(pMainWindow);
    cDialog.setWindowTitle(ApplicationTitle());
    cDialog.m_pProductLine->setText(BuildIdentifier());
    GUI::RunModalDialog(cDialog);
}

} // namespace kalvex::detail
