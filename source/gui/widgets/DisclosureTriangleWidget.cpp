/*
 * Swaps between two pictures held in a static table that is indexed by check state and counted by
 * instance.
 */
#include "gui/widgets/DisclosureTriangleWidget.h"

#include <QtGui/QPixmap>

namespace GUI {
namespace {

// The pictures by state (Qt::Unchecked, Qt::PartiallyChecked unused, Qt::Checked), while
// any triangle exists.
QPixmap *s_aPixmaps[3] = {nullptr, nullptr, nullptr};
int s_iInstances = 0;

} // namespace

DisclosureTriangleWidget::DisclosureTriangleWidget(QWidget *pParent) : QPushButton(pParent)
{
    ++s_iInstances;
    // Both pictures are loaded together, so testing one slot is enough.
    if (!s_aPixmaps[Qt::Unchecked])
    {
        s_aPixmaps[Qt::Unchecked] = new QPixmap(QStringLiteral("Icons/triClose.png"));
        s_aPixmaps[Qt::Checked] = new QPixmap(QStringLiteral("Icons/triOpen.png"));
    }
    setIcon(*s_aPixmaps[Qt::Unchecked]);
    setFixedSize(16, 16);
    setDefault(false);
    setAutoDefault(false);
}

DisclosureTriangleWidget::~DisclosureTriangleWidget()
{
    // The last triangle clears the slots as well, so that a later one loads the pictures again
    // instead of using deleted ones.
    if (--s_iInstances > 0)
        return;
    for (QPixmap *&pPixmap : s_aPixmaps)
    {
        // The middle slot is always null, and deleting null does nothing.
        delete pPixmap;
        pPixmap = nullptr;
    }
}

void DisclosureTriangleWidget::setOpen(bool bOpen)
{
    const int32_t iState = bOpen ? Qt::Checked : Qt::Unchecked;
    if (iState == m_iState)
        return;
    m_iState = iState;
    setIcon(*s_aPixmaps[iState]);
}

} // namespace GUI
