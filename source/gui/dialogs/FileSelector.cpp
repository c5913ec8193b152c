/*
 * Combines a text field with a button that fills it from a folder question. The parts are not in a
 * layout: each resize event places them through PlaceSelectorParts.
 */
#include "gui/dialogs/FileSelector.h"

#include "Kernel.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace GUI {

void PlaceSelectorParts(QLineEdit &cEdit, QPushButton &cButton, const QSize &cSize)
{
    // At a width of 200 the edit is 165 wide and the button starts at 170, which leaves a gap of 5
    // pixels.
    cEdit.setFixedSize(cSize.width() - 35, cSize.height());
    cButton.move(cSize.width() - 30, 0);
    cButton.setFixedHeight(cSize.height());
}

FileSelector::FileSelector(int iValue)
    : QWidget(nullptr), m_pEdit(new QLineEdit(this)), m_pButton(new QPushButton(tr("..."), this)), m_iValue(iValue)
{
    m_pButton->setFixedWidth(30);
    connect(m_pButton, &QPushButton::pressed, this, &FileSelector::OnBrowse);
}

FileSelector::~FileSelector() = default;

QString FileSelector::Path() const
{
    QString sPath = m_pEdit->text();
    // "maps" reads as "maps/", while an empty field stays empty and does not turn into the root
    // folder "/".
    if (!sPath.isEmpty() && !sPath.endsWith(QLatin1Char('\\')) && !sPath.endsWith(QLatin1Char('/')))
        sPath += QLatin1Char('/');
    return sPath;
}

void FileSelector::resizeEvent(QResizeEvent *pEvent)
{
    PlaceSelectorParts(*m_pEdit, *m_pButton, pEvent->size());
    QWidget::resizeEvent(pEvent);
}

void FileSelector::OnBrowse()
{
    const QString sFolder = kalvex::Kernel()->GetDirectoryDialog(tr("Choose a directory for output maps"), QStringLiteral("."));
    // An empty answer keeps the text already in the field.
    if (!sFolder.isEmpty())
        m_pEdit->setText(sFolder);
}

} // namespace GUI
