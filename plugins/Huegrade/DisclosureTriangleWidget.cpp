/*
 * Draws the fold button from two pictures that all triangles share through a count of living
 * instances.
 */
#include "DisclosureTriangleWidget.h"

#include <QtGui/QPixmap>

namespace kalvex {
namespace {

// The closed and the open picture while any triangle exists.
QPixmap *s_pClosed = nullptr;
QPixmap *s_pOpen = nullptr;
int s_iTriangles = 0;

} // namespace

DisclosureTriangleWidget::DisclosureTriangleWidget(QWidget *pParent) : QPushButton(pParent)
{
    // The first triangle loads both pictures; with two alive, destroying one leaves the count at 1
    // and the pictures in place.
    if (s_iTriangles++ == 0)
    {
        s_pClosed = new QPixmap(QStringLiteral("Icons/triClose.png"));
        s_pOpen = new QPixmap(QStringLiteral("Icons/triOpen.png"));
    }
    setIcon(*s_pClosed);
    setFixedSize(16, 16);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press the triangle.
    setDefault(false);
    setAutoDefault(false);
}

DisclosureTriangleWidget::~DisclosureTriangleWidget()
{
    if (--s_iTriangles > 0)
        return;
    delete s_pClosed;
    delete s_pOpen;
    s_pClosed = s_pOpen = nullptr;
}

void DisclosureTriangleWidget::SetOpen(bool bOpen)
{
    if (bOpen == m_bOpen)
        return;
    m_bOpen = bOpen;
    setIcon(bOpen ? *s_pOpen : *s_pClosed);
}

} // namespace kalvex
