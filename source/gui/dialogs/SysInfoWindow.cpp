/*
 * Builds a report text once, in the constructor, then shows it, logs it and keeps it in m_sText.
 * Later only the geometry changes: resizeEvent calls PlaceText to fit the text edit, which has no
 * layout.
 */
#include "gui/dialogs/SysInfoWindow.h"

#include "LogFile.h"
#include "app/SystemInformation.h"

#include <QtWidgets/QTextEdit>

namespace GUI {

SysInfoWindow::SysInfoWindow(QWidget *pParent, const QString &sPerformanceText)
    : Dialog(pParent, QStringLiteral("log")), DialogChain<SysInfoWindow>(this)
{
    setModal(false);
    setWindowTitle(tr("System Information"));
    resize(400, 500);
    m_pText = new QTextEdit(this);
    m_pText->setReadOnly(true);
    // Qt holds back the resize event of a hidden widget, so the first placement is made by hand.
    PlaceText();
    if (!sPerformanceText.isEmpty())
        m_sText = tr("PERFORMANCE") + QStringLiteral("\n%1\n").arg(sPerformanceText);
    m_sText += kalvex::detail::SystemInformation::ProcessWide().Report();
    m_pText->setText(m_sText);
    kalvex::utils::LogFile::Log(m_sText);
}

SysInfoWindow::~SysInfoWindow() = default;

void SysInfoWindow::resizeEvent(QResizeEvent *pEvent)
{
    Dialog::resizeEvent(pEvent);
    PlaceText();
}

void SysInfoWindow::PlaceText()
{
    // A 400 × 500 window gives a text edit of 396 × 496 at (2, 2).
    m_pText->setGeometry(2, 2, width() - 4, height() - 4);
}

} // namespace GUI
