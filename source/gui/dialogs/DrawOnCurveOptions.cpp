/*
 * Builds the small dialog for stroke options and hands its values over in public fields. The
 * constructor gives the controls object names, and OnOK finds them again by those names. The OK
 * button runs OnOK, which checks the count before it writes either field and closes the dialog. A
 * refused count leaves the dialog open.
 */
#include "gui/dialogs/DrawOnCurveOptions.h"

#include "gui/dialogs/OptionDialogRows.h"

#include <QtGui/QValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

DrawOnCurveOptions::DrawOnCurveOptions(QWidget *pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Stroke On Curve"));
    setFixedSize(160, 120);
    QVBoxLayout *pLayout = OptionLayout(*this);

    auto *pSpacing = new QCheckBox(tr("Equal Spacing"), this);
    pSpacing->setObjectName(QStringLiteral("EqualSpacing"));
    pLayout->addWidget(pSpacing);
    pLayout->addSpacing(6);
    auto *pLabel = new QLabel(tr("Number of Stamps"), this);
    pLabel->setObjectName(QStringLiteral("NumberOfStamps_label"));
    pLayout->addWidget(pLabel);
    auto *pCount = new QLineEdit(tr("12"), this);
    pCount->setObjectName(QStringLiteral("NumberOfStamps"));
    pCount->setMaximumWidth(65);
    // A stroke needs at least one stamp: the field takes 1 to 99999.
    pCount->setValidator(new QIntValidator(1, s_iMaximumStamps, pCount));
    pLayout->addWidget(pCount);
    pLayout->addSpacing(14);
    QPushButton *pOk = AddOkCancelRow(*this, *pLayout, tr("OK"), tr("Cancel"));
    connect(pOk, &QPushButton::clicked, this, &DrawOnCurveOptions::OnOK);
}

DrawOnCurveOptions::~DrawOnCurveOptions() = default;

void DrawOnCurveOptions::OnOK()
{
    // The lookup must use the same object name as the constructor; with another name findChild
    // returns null, and the next lines use the pointer unchecked.
    auto *pCount = findChild<QLineEdit *>(QStringLiteral("NumberOfStamps"));
    bool bRead = false;
    const int iCount = pCount->text().trimmed().toInt(&bRead, 10);
    // The validator lets unfinished input such as an empty field or "0" stand, so the count is
    // checked again here.
    if (!bRead || iCount < 1 || iCount > s_iMaximumStamps)
    {
        RefuseField(*this, *pCount, tr("The number of stamps must be a whole number of 1 or more."));
        return;
    }
    // Both fields are written only once the count has passed, so a refused OK changes neither.
    m_bEqualSpacing = findChild<QCheckBox *>(QStringLiteral("EqualSpacing"))->isChecked();
    m_iNumberOfStamps = iCount;
    accept();
}

} // namespace GUI
