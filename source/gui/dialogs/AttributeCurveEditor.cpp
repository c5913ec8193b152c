#include "gui/dialogs/AttributeCurveEditor.h"

#include "AttributePointer.h"
#include "NURBSCurve.h"
#include "CurveEditor.h"
#include "gui/dialogs/PropertiesDialog.h"

#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace kalvex {

AttributeCurveEditor::AttributeCurveEditor(QWidget *pParent, int iFlags, Attribute *pAttribute, bool bFlag)
    : AttributeWidget(pParent, iFlags, pAttribute)
    , m_pEditor(new CurveEditor(this, "FalloffCurve", true))
    , m_pSnap(nullptr)
    , m_pStore(nullptr)
{
    // The curve fills the row: the name label stays hidden.
    m_cLabel.hide();
    auto *pContainer = new QWidget(this);
    m_pValueLayout->addWidget(pContainer);
    auto *pColumn = new QVBoxLayout(pContainer);
    pColumn->setContentsMargins(0, 0, 0, 0);
    m_pEditor->setFixedSize(130, 130);
    pColumn->addWidget(m_pEditor);
    auto *pButtons = new QWidget(this);
    pButtons->setObjectName(QStringLiteral("SnapAndStoreToButtons"));
    pButtons->setFixedWidth(130);
    auto *pRow = new QHBoxLayout(pButtons);
    pRow->setContentsMargins(0, 0, 0, 0);
    m_pSnap = new QCheckBox(tr("Snap"), pButtons);
    m_pSnap->setObjectName(QStringLiteral("Snap"));
    m_pSnap->setToolTip(tr("Snap to grid"));
    m_pSnap->setChecked(CurveEditor::s_bSnap);
    m_pSnap->setFixedWidth(50);
    connect(m_pSnap, &QCheckBox::toggled, this, [](bool bSnap) { CurveEditor::s_bSnap = bSnap; });
    pRow->addWidget(m_pSnap, 0, Qt::AlignLeft);
    m_pStore = new QPushButton(tr("Store To"), pButtons);
    m_pStore->setObjectName(QStringLiteral("FalloffStore"));
    m_pStore->setToolTip(tr("Save the current falloff curve in one of the trays."));
    m_pStore->setFixedSize(64, 20);
    m_pStore->installEventFilter(this);
    pRow->addWidget(m_pStore, 0, Qt::AlignRight);
    pColumn->addWidget(pButtons);
    pButtons->setVisible(bFlag);
    Update();
}

AttributeCurveEditor::~AttributeCurveEditor() = default;

void AttributeCurveEditor::Update()
{
    auto *pPointer = dynamic_cast<AttributePointer<NURBSCurve> *>(EditedAttribute());
    m_pEditor->Init(pPointer ? pPointer->Value() : nullptr);
}

bool AttributeCurveEditor::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pWatched == m_pStore && pEvent->type() == QEvent::MouseButtonPress)
    {
        const QList<GUI::PropertiesDialog *> &aDialogs = GUI::PropertiesDialog::OpenDialogs();
        if (!aDialogs.isEmpty() && m_pEditor->Curve())
            aDialogs.front()->ShowTrayMenu(static_cast<QMouseEvent *>(pEvent)->globalPosition().toPoint(),
                                           QStringLiteral("Falloff"), m_pEditor->Curve(), true);
        return true;
    }
    return AttributeWidget::eventFilter(pWatched, pEvent);
}

} // namespace kalvex
