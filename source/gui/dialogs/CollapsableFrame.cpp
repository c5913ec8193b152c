/*
 * Builds a section as one column, an optional line, the header and then the body, and fills the
 * body's grid from top to bottom. The next row and column are state shared by the adding methods:
 * all of them place their widget through AddToGrid, which then moves on to the start of the next
 * row. Attribute rows are also kept in a list, which resizing uses to pass on the new width and
 * AttributeY uses to find a row. The open flag, the body's visibility and the triangle change
 * together, in the constructor and in OnToggle.
 */
#include "gui/dialogs/CollapsableFrame.h"

#include "AttributeWidget.h"
#include "gui/widgets/DisclosureTriangleWidget.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

namespace {

// The section's column margin on each side: rows get the section's width less both.
constexpr int s_iColumnMargin = 2;

QGroupBox *FlatLine(QWidget *pParent)
{
    auto *pLine = new QGroupBox(pParent);
    pLine->setFlat(true);
    return pLine;
}

} // namespace

CollapsableFrame::CollapsableFrame(QWidget *pParent, const QString &sTitle, const QString &sName, int /*iStyle*/,
                                   bool bFlag, bool bSeparator)
    : QFrame(pParent)
    , m_pContent(new QWidget(this))
    , m_pGrid(new QGridLayout(m_pContent))
    , m_bLayoutFlag(bFlag)
{
    if (!sName.isEmpty())
        setObjectName(sName);
    // One leading sign is a marker: "-Size" shows "Size" and starts open, while "+Size" and "Size"
    // both show "Size" and start folded.
    QString sShown = sTitle;
    const bool bStartOpen = sShown.startsWith(QLatin1Char('-'));
    if (bStartOpen || sShown.startsWith(QLatin1Char('+')))
        sShown.remove(0, 1);
    // Tested after the marker is gone, so a title of just "-" also gives a section that cannot
    // fold.
    m_bCollapsable = !sShown.isEmpty();

    auto *pColumn = new QVBoxLayout(this);
    pColumn->setContentsMargins(s_iColumnMargin, s_iColumnMargin, s_iColumnMargin, s_iColumnMargin);
    pColumn->setSpacing(0);
    if (bSeparator)
    {
        QGroupBox *pLine = FlatLine(this);
        pLine->setMaximumHeight(3);
        pColumn->addWidget(pLine);
    }
    m_pHeader = new QWidget(this);
    m_pHeader->setObjectName(QStringLiteral("hbox"));
    auto *pRow = new QHBoxLayout(m_pHeader);
    pRow->setContentsMargins(0, 0, 0, 0);
    pRow->setSpacing(6);
    m_pTriangle = new DisclosureTriangleWidget(m_pHeader);
    m_pTriangle->setObjectName(QStringLiteral("button"));
    auto *pTitle = new QLabel(sShown, m_pHeader);
    pTitle->setFixedHeight(20);
    pRow->addWidget(m_pTriangle);
    pRow->addWidget(pTitle, 1);
    pColumn->addWidget(m_pHeader);
    connect(m_pTriangle, &QPushButton::clicked, this, &CollapsableFrame::OnToggle);

    m_pGrid->setSpacing(3);
    m_pGrid->setContentsMargins(3, 3, 3, 3);
    pColumn->addWidget(m_pContent);

    // Built open; a titled section not marked '-' folds once, without telling anyone yet, so
    // building a page does not make every node table repaint.
    if (m_bCollapsable && !bStartOpen)
    {
        m_bOpen = false;
        m_pContent->hide();
    }
    m_pTriangle->setOpen(m_bOpen);
}

CollapsableFrame::~CollapsableFrame() = default;

// Affects only labels styled afterwards; those already in the grid keep their width, so this
// belongs before the first row is added.
void CollapsableFrame::SetWidths(int iLabelWidth, int iFieldWidth)
{
    m_iLabelWidth = iLabelWidth;
    m_iFieldWidth = iFieldWidth;
}

void CollapsableFrame::SetHeaderVisible(bool bVisible)
{
    m_pHeader->setVisible(bVisible);
}

void CollapsableFrame::StyleLabel(QLabel *pLabel) const
{
    pLabel->setMinimumWidth(m_iLabelWidth);
    pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The column falls back to 0 after every widget, so a column set beforehand holds for one widget
// only.
void CollapsableFrame::AddToGrid(QWidget *pWidget)
{
    m_pGrid->addWidget(pWidget, m_iNextRow, m_iNextColumn);
    m_iNextColumn = 0;
    ++m_iNextRow;
}

void CollapsableFrame::AddSeparator()
{
    QGroupBox *pLine = FlatLine(m_pContent);
    pLine->setFixedHeight(2);
    AddToGrid(pLine);
}

QLabel *CollapsableFrame::AddLabel(const QString &sText)
{
    auto *pLabel = new QLabel(sText, m_pContent);
    StyleLabel(pLabel);
    AddToGrid(pLabel);
    return pLabel;
}

void CollapsableFrame::AddWidget(kalvex::AttributeWidget *pWidget)
{
    // The body becomes the row's parent and so its owner; the list holds plain pointers, and a row
    // has to live as long as the section uses the list.
    pWidget->setParent(m_pContent);
    AddToGrid(pWidget);
    m_aWidgets.Add(pWidget);
}

void CollapsableFrame::AddLabeledWidget(kalvex::AttributeWidget *pWidget, const QString &sText)
{
    // With row 4 next, the label takes (4, 0) and the counter moves to 5; stepping back puts the
    // widget at (4, 1), and the next addition starts at (5, 0).
    AddLabel(sText);
    // The row goes beside its label rather than below it.
    --m_iNextRow;
    m_iNextColumn = 1;
    AddWidget(pWidget);
}

int CollapsableFrame::AttributeY(const kalvex::Attribute *pAttribute) const
{
    if (!m_bOpen)
        return -1;
    // With the body at y 40 and a matching row at y 30 of height 20, the result is 40 + 30 + 10 =
    // 80.
    for (kalvex::AttributeWidget *pWidget : m_aWidgets)
        if (pWidget->Validate() && pWidget->GetAttribute() == pAttribute)
            return m_pContent->y() + pWidget->y() + pWidget->height() / 2;
    return -1;
}

void CollapsableFrame::OnToggle()
{
    if (!m_bCollapsable)
        return;
    m_bOpen = !m_bOpen;
    if (!m_bOpen)
    {
        m_pContent->hide();
        // Hiding the body only requests a new layout, so height() still gives the unfolded height
        // here.
        m_iCollapsedHeight = height();
    }
    else
        m_pContent->show();
    m_pTriangle->setOpen(m_bOpen);
    // Fired last, so that listeners asking for AttributeY already see the new state.
    kalvex::detail::s_eAttributeEditorChanged.Trigger();
}

void CollapsableFrame::resizeEvent(QResizeEvent *pEvent)
{
    QFrame::resizeEvent(pEvent);
    // A section 300 pixels wide gives its rows 300 - 2 * 2 = 296.
    const int iWidth = pEvent->size().width() - 2 * s_iColumnMargin;
    for (kalvex::AttributeWidget *pWidget : m_aWidgets)
        pWidget->ChangeWidth(iWidth, m_bLayoutFlag);
}

} // namespace GUI
