// The classic chooser's numeric fields and channel buttons.
#include "gui/brushes/colour/ColourDisplay.h"

#include "gui/brushes/colour/ColourLineEdit.h"

#include <QtCore/QLocale>
#include <QtGui/QValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>

namespace {

/// The width of a field that shows iCharacters digits in full, as a line edit sizes itself.
int FieldWidth(const QLineEdit &cField, int iCharacters)
{
    const QFontMetrics cMetrics = cField.fontMetrics();
    const QMargins cText = cField.textMargins(), cContents = cField.contentsMargins();
    // A line edit keeps 2 pixels of margin on either side of its text.
    const int iWidth = cMetrics.horizontalAdvance(QString(iCharacters, QLatin1Char('0'))) + 4 + cText.left() +
                       cText.right() + cContents.left() + cContents.right();
    QStyleOptionFrame cOption;
    cOption.initFrom(&cField);
    cOption.lineWidth = cField.hasFrame() ? cField.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &cOption, &cField) : 0;
    return cField.style()->sizeFromContents(QStyle::CT_LineEdit, &cOption, QSize(iWidth, cMetrics.height()), &cField).width();
}

} // namespace

ColourDisplay::ColourDisplay(QWidget *pParent) : QWidget(pParent)
{
    // The fields and buttons are children of this panel, which deletes them; green (index 4) lands
    // in row 1, its button in column 2 and its field in column 3.
    auto *pGrid = new QGridLayout(this);
    const char *aLabels[Count] = {"&H", "&S", "&V", "&R", "&G", "&B"};
    for (int i = 0; i < Count; ++i)
    {
        m_aButtons[i] = new QRadioButton(tr(aLabels[i]), this);
        m_aFields[i] = new ColourLineEdit(this);
        const int iColumn = i < R ? 0 : 2;
        pGrid->addWidget(m_aButtons[i], i % 3, iColumn);
        pGrid->addWidget(m_aFields[i], i % 3, iColumn + 1);
        // textEdited reports typing but not setText, so the numbers setCRgb and setCHsv write do
        // not come back as edits.
        connect(m_aFields[i], &QLineEdit::textEdited, this, i < R ? &ColourDisplay::hsvChanged : &ColourDisplay::rgbChanged);
        connect(m_aFields[i], &QLineEdit::editingFinished, this, &ColourDisplay::doneEditing);
        connect(m_aButtons[i], &QRadioButton::toggled, this, &ColourDisplay::rbToggled);
    }
    // setC installs validators only when the format changes, and m_cColour starts in format 0, so
    // the first set has to be installed here.
    installValidators(0);
    // Checking the button runs rbToggled through the connection made above, which gives m_cColour
    // its first axes and fills the fields.
    m_aButtons[H]->setChecked(true);
}

void ColourDisplay::installValidators(int iFormat)
{
    for (int i = 0; i < Count; ++i)
    {
        ColourLineEdit *pField = m_aFields[i];
        // A replaced validator stays a child of its field; only the newest one is asked.
        if (iFormat == 2)
        {
            auto *pValidator = new QDoubleValidator(-1000, 1000, 38, pField);
            // Shown numbers use a point whatever the user's locale.
            pValidator->setLocale(QLocale::c());
            pField->formatValidator = pValidator;
            pField->setMaxLength(40);
        }
        else
        {
            const int iMax = iFormat == 1 ? 65535 : i == H ? 359 : 255;
            pField->formatValidator = new QIntValidator(0, iMax, pField);
            // A grey's hue shows as -65535 in 16 bits: one more character, so it is not cut.
            pField->setMaxLength(iFormat == 1 ? (i == H ? 6 : 5) : 3);
        }
        // The window is made as small as it can be: without a width of their own the fields
        // would cut longer numbers ("51400" shown as "1400"). 32 bits show "-1000.0000" whole
        // and longer typed texts scroll.
        pField->setMinimumWidth(FieldWidth(*pField, iFormat == 2 ? 10 : pField->maxLength()));
    }
}

// Turns a component of 0..1 into text of the current precision: 0.25 shows as 16383 in 16 bits
// (16383.75 cut off) and as -500.0000 in 32 bits, where 0..1 is spread over -1000..1000. In 8 bits
// the double is ignored and the QColor's own number is shown.
QString ColourDisplay::fieldText(double dComponent, int iEightBit) const
{
    switch (m_cColour.format)
    {
    case 1: return QString::number(int(dComponent * 65535));
    case 2: return QString::number((dComponent - 0.5) * 1000 * 2, 'f', 4);
    default: return QString::number(iEightBit);
    }
}

void ColourDisplay::setC(Colour c)
{
    // The validators go in before the texts, because setText cuts to the field's maximum length:
    // with the 8-bit limit of 3 still set, 51400 would become 514. The colour is stored before the
    // fields are filled, since fieldText takes the format from m_cColour.
    if (c.format != m_cColour.format)
        installValidators(c.format);
    m_cColour = c;
    setCRgb(m_cColour);
    setCHsv(m_cColour);
}

void ColourDisplay::setCRgb(Colour c)
{
    m_aFields[R]->setText(fieldText(c.r, c.color.red()));
    m_aFields[G]->setText(fieldText(c.g, c.color.green()));
    m_aFields[B]->setText(fieldText(c.b, c.color.blue()));
}

void ColourDisplay::setCHsv(Colour c)
{
    m_aFields[H]->setText(fieldText(c.h / 360.0, c.color.hue()));
    m_aFields[S]->setText(fieldText(c.s, c.color.saturation()));
    m_aFields[V]->setText(fieldText(c.v, c.color.value()));
}

bool ColourDisplay::applyTriple(bool bHsv, ColourLineEdit *pSender)
{
    // Only the edited field is checked; formats 0 and 1 read the other two as they stand.
    if (!pSender || !pSender->textAcceptable())
        return false;
    ColourLineEdit *const *aTriple = m_aFields + (bHsv ? H : R);
    // The hue travels as a fraction of the circle like the other components.
    const double dFirstScale = bHsv ? 360.0 : 1.0;
    switch (m_cColour.format)
    {
    case 0:
    {
        const int a = aTriple[0]->text().toInt(), b = aTriple[1]->text().toInt(), c = aTriple[2]->text().toInt();
        if (bHsv)
            m_cColour.color.setHsv(a, b, c, 255);
        else
            m_cColour.color.setRgb(a, b, c, 255);
        m_cColour.syncFromHsv();
        break;
    }
    case 1:
    {
        const double a = aTriple[0]->text().toDouble() / 65535 * dFirstScale;
        const double b = aTriple[1]->text().toDouble() / 65535, c = aTriple[2]->text().toDouble() / 65535;
        bHsv ? m_cColour.setHsv(a, b, c) : m_cColour.setRgb(a, b, c);
        break;
    }
    default:
    {
        double aComponents[3] = {bHsv ? m_cColour.h : m_cColour.r, bHsv ? m_cColour.s : m_cColour.g,
                                 bHsv ? m_cColour.v : m_cColour.b};
        // Only the edited component is read back; the other two keep their doubles, since four
        // decimals would round them: 1/3 shows as -333.3333, which reads back as 0.33333335.
        for (int i = 0; i < 3; ++i)
            if (aTriple[i]->isModified())
            {
                aComponents[i] = (aTriple[i]->text().toDouble() / 2000 + 0.5) * (i == 0 ? dFirstScale : 1.0);
                break;
            }
        if (bHsv)
            m_cColour.setHsv(aComponents[0], aComponents[1], aComponents[2]);
        else
            m_cColour.setRgb(aComponents[0], aComponents[1], aComponents[2]);
        // The typed triple is not rewritten, so its flag is cleared by hand; left set, it would
        // stop the loop above at this field when a later one of the triple is edited.
        pSender->setModified(false);
        break;
    }
    }
    return true;
}

void ColourDisplay::hsvChanged(QString)
{
    if (!applyTriple(true, qobject_cast<ColourLineEdit *>(sender())))
        return;
    // Only the other triple is rewritten, so the text and cursor the user is typing at stay as
    // they are.
    setCRgb(m_cColour);
    emit newC(m_cColour);
}

void ColourDisplay::rgbChanged(QString)
{
    if (!applyTriple(false, qobject_cast<ColourLineEdit *>(sender())))
        return;
    setCHsv(m_cColour);
    emit newC(m_cColour);
}

void ColourDisplay::doneEditing()
{
    auto *pField = qobject_cast<ColourLineEdit *>(sender());
    // m_cColour still holds the last text that was applied: typing 3, 30, 300 into an 8-bit red
    // field applies 3 and 30, and leaving it puts 30 back.
    if (pField && !pField->textAcceptable())
        setC(m_cColour);
}

void ColourDisplay::rbToggled(bool bOn)
{
    // The buttons share a parent and exclude one another, so one switch toggles two of them; the
    // one going off is ignored and newC is sent once.
    if (!bOn)
        return;
    // The checked channel goes on the strip (axis 2) and the other two of its triple on the
    // square.
    if (m_aButtons[R]->isChecked())
        m_cColour.setAxes(Colour::Blue, 255, Colour::Green, 255, Colour::Red, 255);
    else if (m_aButtons[G]->isChecked())
        m_cColour.setAxes(Colour::Red, 255, Colour::Blue, 255, Colour::Green, 255);
    else if (m_aButtons[B]->isChecked())
        m_cColour.setAxes(Colour::Green, 255, Colour::Red, 255, Colour::Blue, 255);
    else if (m_aButtons[H]->isChecked())
        m_cColour.setAxes(Colour::Saturation, 255, Colour::Value, 255, Colour::Hue, 359);
    else if (m_aButtons[S]->isChecked())
        m_cColour.setAxes(Colour::Hue, 359, Colour::Value, 255, Colour::Saturation, 255);
    else if (m_aButtons[V]->isChecked())
        m_cColour.setAxes(Colour::Hue, 359, Colour::Saturation, 255, Colour::Value, 255);
    else
        return;
    // The copy keeps what was sent: should a receiver of newC call setC here, the call below still
    // ends on that colour and its axes.
    const Colour c = m_cColour;
    emit newC(c);
    setC(c);
}
