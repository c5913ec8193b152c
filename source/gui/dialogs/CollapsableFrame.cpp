#include "gui/dialogs/CollapsableFrame.h"

#include "gui/widgets/DisclosureTriangleWidget.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

CollapsableFrame::CollapsableFrame(QWidget *pParent, const QString &sTitle, const QString &sName, int iStyle,
                                   bool /*bFlag*/, bool bSeparator)
    : QFrame(pParent)
    , m_pContent(new QWidget(this))
    , m_pGrid(new QGridLayout(m_pContent))
{
    if (!sName.isEmpty())
        setObjectName(sName);
    QString sShown = sTitle;
    const bool bStartOpen = sShown.startsWith(QLatin1Char('-'));
    if (bStartOpen || sShown.startsWith(QLatin1Char('+')))
        sShown.remove(0, 1);
    m_bCollapsable = !sShown.isEmpty();

    auto *pColumn = new QVBoxLayout(this);
    pColumn->setContentsMargins(2, 2, 2, 2);
    pColumn->setSpacing(0);
    if (bSeparator)
        for (int i = 0; i < (iStyle == 1 ? 2 : 1); ++i)
        {
            auto *pLine = new QGroupBox(this);
            pLine->setFlat(true);
            pLine->setMaximumHeight(3);
            pColumn->addWidget(pLine);
        }
    if (m_bCollapsable)
    {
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
    }
    m_pGrid->setSpacing(3);
    m_pGrid->setContentsMargins(3, 3, 3, 3);
    pColumn->addWidget(m_pContent);

    // Built open; a titled section not marked '-' folds once, without telling anyone yet.
    if (m_bCollapsable && !bStartOpen)
    {
        m_bOpen = false;
        m_pContent->hide();
    }
    else if (m_pTriangle)
        m_pTriangle->setOpen(true);
}

CollapsableFrame::~CollapsableFrame() = default;

void CollapsableFrame::SetHeaderVisible(bool bVisible)
{
    if (m_pHeader)
        m_pHeader->setVisible(bVisible);
}

void CollapsableFrame::SetupLabel(QLabel *pLabel)
{
    pLabel->setMinimumWidth(s_iLabelWidth);
    pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CollapsableFrame::OnToggle()
{
    if (!m_bCollapsable)
        return;
    m_bOpen = !m_bOpen;
    m_pContent->setVisible(m_bOpen);
    m_pTriangle->setOpen(m_bOpen);
    kalvex::detail::s_eAttributeEditorChanged.Trigger();
}

} // namespace GUI
