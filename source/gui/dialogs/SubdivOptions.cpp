/*
 * Builds a check box for each entry of one option table and ties it to a boolean preference. The
 * constructor copies preference values into the boxes and OnOK copies the boxes back, so nothing
 * is written before OK. Both walk the same table and look the preferences up afresh, holding no
 * pointers to them in between.
 */
#include "gui/dialogs/SubdivOptions.h"

#include "Kernel.h"
#include "Preferences.h"
#include "gui/dialogs/OptionDialogRows.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

namespace {

struct Option
{
    // Only marked for translation here; the constructor's tr() does the lookup, so the context in
    // the table must stay the class's full name.
    const char *m_pText;
    const char *m_pObjectName;
    const char *m_pPreference;
};

const Option s_aOptions[] = {
    {QT_TRANSLATE_NOOP("GUI::SubdivOptions", "Smooth Positions"), "SmoothPositions", "smoothpos"},
    {QT_TRANSLATE_NOOP("GUI::SubdivOptions", "Subdivide UVs"), "SubdivideUVs", "createuvs"},
    {QT_TRANSLATE_NOOP("GUI::SubdivOptions", "Smooth UVs"), "SmoothUVs", "smoothuv"},
};

// Null when there are no preferences, the ID is unknown or the attribute does not hold a bool;
// both callers accept null.
kalvex::AttributeInstance<bool> *Preference(const Option &cOption)
{
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return pPreferences ? dynamic_cast<kalvex::AttributeInstance<bool> *>(
                              pPreferences->AttributeByID(QString::fromLatin1(cOption.m_pPreference)))
                        : nullptr;
}

} // namespace

SubdivOptions::SubdivOptions(QWidget *pParent) : QDialog(pParent)
{
    setModal(true);
    setWindowTitle(tr("Subdivision Options"));
    QVBoxLayout *pLayout = OptionLayout(*this);
    for (const Option &cOption : s_aOptions)
    {
        auto *pBox = new QCheckBox(tr(cOption.m_pText), this);
        pBox->setObjectName(QString::fromLatin1(cOption.m_pObjectName));
        const kalvex::AttributeInstance<bool> *pPreference = Preference(cOption);
        pBox->setChecked(pPreference && pPreference->Value());
        pLayout->addWidget(pBox);
    }
    pLayout->addSpacing(14);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    pLayout->addWidget(pButtons);
    connect(pButtons, &QDialogButtonBox::accepted, this, &SubdivOptions::OnOK);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Must follow the last widget added, since the size hint is taken once and then fixed.
    setFixedSize(sizeHint());
}

SubdivOptions::~SubdivOptions() = default;

QCheckBox *SubdivOptions::Box(const QString &sObjectName) const
{
    return findChild<QCheckBox *>(sObjectName);
}

void SubdivOptions::OnOK()
{
    // An option whose preference or box is missing is skipped; the others are still written.
    for (const Option &cOption : s_aOptions)
        if (kalvex::AttributeInstance<bool> *pPreference = Preference(cOption))
            if (const QCheckBox *pBox = Box(QString::fromLatin1(cOption.m_pObjectName)))
                pPreference->SetValue(pBox->isChecked(), 0);
    accept();
}

} // namespace GUI
