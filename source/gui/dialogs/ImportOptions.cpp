/*
 * Builds the import settings form and turns its controls into the public result fields when OK is
 * clicked. The constructor gives the controls object names, and OnOK finds them again by those
 * names instead of through member pointers, so the names in both places must agree. A tolerance
 * that fails the check makes OnOK return before it writes a field or accepts the dialog.
 */
#include "gui/dialogs/ImportOptions.h"

#include "gui/dialogs/OptionDialogRows.h"

#include <QtGui/QValidator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <limits>

namespace GUI {

namespace {

/// The field's number in the validator's notation or in plain C notation; false for an empty
/// text or one that is no finite number.
bool ReadTolerance(const QLineEdit &cField, double &outValue)
{
    const QString sText = cField.text().trimmed();
    bool bRead = false;
    // The validator's locale goes first, so with a decimal comma "0,5" reads as 0.5; C notation is
    // tried only when that fails.
    if (const auto *pValidator = qobject_cast<const QDoubleValidator *>(cField.validator()))
        outValue = pValidator->locale().toDouble(sText, &bRead);
    if (!bRead)
        outValue = sText.toDouble(&bRead);
    return bRead && std::isfinite(outValue);
}

} // namespace

ImportOptions::ImportOptions(QWidget *pParent, bool bPositionMode) : QDialog(pParent), m_bPositionMode(bPositionMode)
{
    setWindowTitle(tr("Import Options"));
    QVBoxLayout *pLayout = OptionLayout(*this);
    pLayout->setSpacing(0);

    auto *pMatch = new QLabel(tr("Match By"), this);
    pMatch->setObjectName(QStringLiteral("match_label"));
    pLayout->addWidget(pMatch);
    auto *pVertexID = new QRadioButton(tr("Vertex ID"), this);
    pVertexID->setObjectName(QStringLiteral("0"));
    pVertexID->setChecked(true);
    auto *pPosition = new QRadioButton(bPositionMode ? tr("Position") : tr("UV Position"), this);
    pPosition->setObjectName(QStringLiteral("1"));
    auto *pGroup = new QButtonGroup(this);
    pGroup->addButton(pVertexID);
    pGroup->addButton(pPosition);
    pLayout->addWidget(pVertexID);
    pLayout->addWidget(pPosition);
    pLayout->addSpacing(6);

    pLayout->addWidget(new QLabel(tr("Tolerance"), this));
    auto *pTolerance = new QLineEdit(tr("0.001"), this);
    pTolerance->setObjectName(QStringLiteral("tolerance"));
    pTolerance->setFixedWidth(75);
    // A negative tolerance would match nothing: the field takes numbers of 0 or more.
    auto *pValidator = new QDoubleValidator(pTolerance);
    pValidator->setBottom(0.0);
    pTolerance->setValidator(pValidator);
    pLayout->addWidget(pTolerance);

    // The "base" box exists only outside position mode, so OnOK has to test the mode before it
    // looks the box up.
    if (!bPositionMode)
    {
        pLayout->addSpacing(6);
        auto *pBase = new QCheckBox(tr("Delta To Base Layer"), this);
        pBase->setObjectName(QStringLiteral("base"));
        pBase->setChecked(true);
        pLayout->addWidget(pBase);
    }
    pLayout->addSpacing(14);
    QPushButton *pOk = AddOkCancelRow(*this, *pLayout, tr("OK"), tr("Cancel"));
    connect(pOk, &QPushButton::clicked, this, &ImportOptions::OnOK);
}

ImportOptions::~ImportOptions() = default;

void ImportOptions::OnOK()
{
    auto *pTolerance = findChild<QLineEdit *>(QStringLiteral("tolerance"));
    double fTolerance = 0.0;
    // The button calls this slot directly, so text the validator does not find acceptable can
    // still arrive here. The upper bound keeps the cast to float in range: 1e39 is a finite double
    // but exceeds the largest float, about 3.4e38, and is refused.
    if (!ReadTolerance(*pTolerance, fTolerance) || fTolerance < 0.0 || fTolerance > double(std::numeric_limits<float>::max()))
    {
        RefuseField(*this, *pTolerance, tr("The tolerance must be a number of 0 or more."));
        return;
    }
    if (findChild<QRadioButton *>(QStringLiteral("0"))->isChecked())
        m_eMatchMode = 0;
    // The same button means 2 (position) in position mode and 1 (UV position) otherwise.
    if (findChild<QRadioButton *>(QStringLiteral("1"))->isChecked())
        m_eMatchMode = m_bPositionMode ? 2 : 1;
    m_fTolerance = float(fTolerance);
    if (m_bPositionMode)
        m_bDeltaToBase = false;
    else
        m_bDeltaToBase = findChild<QCheckBox *>(QStringLiteral("base"))->isChecked();
    accept();
}

} // namespace GUI
