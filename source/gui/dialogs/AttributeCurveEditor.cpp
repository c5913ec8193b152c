/*
 * Places a curve editor in an attribute row and points it at the curve the attribute refers to.
 * With bFlag set, a row with a snap check box and a store button comes above it. Update is both
 * the refresh and the handler of the check box: it copies the box's state to the snap switch
 * shared by the curve editors, then initialises the editor again. A press on the store button is
 * caught by the event filter, which opens a tray menu for the curve.
 */
#include "AttributeCurveEditor.h"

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
    , m_pStore(nullptr)
    , m_pEditor(nullptr)
{
    if (bFlag)
        setFixedHeight(200);
    setMinimumWidth(200);
    // The curve fills the row: the name label stays hidden.
    m_cLabel.hide();
    auto *pContainer = new QWidget(this);
    m_pValueLayout->addWidget(pContainer);
    auto *pColumn = new QVBoxLayout(pContainer);
    pColumn->setContentsMargins(0, 0, 0, 0);
    if (bFlag)
    {
        auto *pButtons = new QWidget(pContainer);
        pButtons->setObjectName(QStringLiteral("SnapAndStoreToButtons"));
        pButtons->setFixedWidth(130);
        auto *pRow = new QHBoxLayout(pButtons);
        pRow->setContentsMargins(0, 0, 0, 0);
        auto *pSnap = new QCheckBox(tr("Snap"), pButtons);
        pSnap->setObjectName(QStringLiteral("Snap"));
        pSnap->setToolTip(tr("Snap to grid"));
        // The box takes over the shared state before it is connected. The other way round,
        // checking it would call Update while m_pEditor is still null.
        pSnap->setChecked(CurveEditor::s_bSnap);
        pSnap->setFixedWidth(50);
        connect(pSnap, &QCheckBox::toggled, this, &AttributeCurveEditor::Update);
        pRow->addWidget(pSnap, 0, Qt::AlignLeft);
        m_pStore = new QPushButton(tr("Store To"), pButtons);
        m_pStore->setObjectName(QStringLiteral("FalloffStore"));
        m_pStore->setToolTip(tr("Save the current falloff curve in one of the trays."));
        // The 50 pixels of the check box and these 64 make 114, which fits the 130 of the row.
        m_pStore->setFixedSize(64, 20);
        m_pStore->installEventFilter(this);
        pRow->addWidget(m_pStore, 0, Qt::AlignRight);
        pColumn->addWidget(pButtons);
    }
    // Without the row the shared snap switch is left as it is: a curve widget that offers no
    // switch has no business changing how every other curve editor snaps.
    m_pEditor = new CurveEditor(pContainer, "FalloffCurve", true);
    m_pEditor->setFixedSize(130, 130);
    pColumn->addWidget(m_pEditor);
    Update();
}

AttributeCurveEditor::~AttributeCurveEditor() = default;

// Yields null when the attribute is of another kind or refers to no curve.
NURBSCurve *AttributeCurveEditor::AttributeCurve() const
{
    auto *pPointer = dynamic_cast<AttributePointer<NURBSCurve> *>(EditedAttribute());
    return pPointer ? pPointer->Value() : nullptr;
}

void AttributeCurveEditor::Update()
{
    // The box is looked up by its object name, so that name must stay the same here and in the
    // constructor. Without the box the lookup gives null and the shared switch is not touched.
    if (auto *pSnap = findChild<QCheckBox *>(QStringLiteral("Snap")))
        CurveEditor::s_bSnap = pSnap->isChecked();
    m_pEditor->Init(AttributeCurve());
}

void AttributeCurveEditor::OnChange()
{
}

bool AttributeCurveEditor::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (m_pStore && pWatched == m_pStore && pEvent->type() == QEvent::MouseButtonPress)
    {
        const QList<GUI::PropertiesDialog *> aDialogs = GUI::PropertiesDialog::OpenDialogs();
        if (!aDialogs.isEmpty())
            aDialogs.front()->ShowTrayMenu(static_cast<QMouseEvent *>(pEvent)->globalPosition().toPoint(),
                                           QStringLiteral("Falloff"), AttributeCurve(), true);
        // The press is swallowed even when no dialog is open, so the button itself never sees it
        // and does not go down or emit clicked.
        return true;
    }
    return AttributeWidget::eventFilter(pWatched, pEvent);
}

} // namespace kalvex
