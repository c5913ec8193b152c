// The classic chooser's field panel, precision selector and swatches, driven by key and mouse
// events: the grid, the texts per precision, typing and leaving fields, the channel buttons.
#include "gui/brushes/colour/ColourDisplay.h"
#include "gui/brushes/colour/ColourLabel.h"
#include "gui/brushes/colour/ColourLineEdit.h"
#include "gui/brushes/colour/ModeComboBox.h"

#include "GuiApplication.h"

#include <QtGui/QValidator>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

/// A colour with the chooser's start axes, synced from its 8-bit form.
Colour SyncedColour(QColor c, int iFormat = 0)
{
    Colour cColour;
    cColour.color = c;
    cColour.format = iFormat;
    cColour.setAxes(Colour::Saturation, 255, Colour::Value, 255, Colour::Hue, 359);
    // The components are filled from the 8-bit colour, so color has to be set first. A grey has no
    // hue: QColor reports -1, which shows up in the texts further down.
    cColour.syncFromHsv();
    return cColour;
}

Colour SignalledColour(const QSignalSpy &cSpy)
{
    // With no signal this gives a default Colour, so a test fails on the compared values instead
    // of reading past the end of the spy.
    return cSpy.isEmpty() ? Colour() : cSpy.last().at(0).value<Colour>();
}

// Base classes are built before the members of the derived one, so the application exists by the
// time m_cDisplay, a widget, is constructed.
struct ColourDisplayApplication
{
    ColourDisplayApplication() { kalvex::test::GuiApplication(); }
};

class ColourDisplayTest : public testing::Test, private ColourDisplayApplication
{
protected:
    /// Field 0..5 = H, S, V, R, G, B.
    ColourLineEdit *Field(int i) const
    {
        // The grid has three rows and two pairs of button and field. For i = 4 (G) this gives row
        // 4 % 3 = 1 and column 3, with the matching button beside it in column 2.
        return qobject_cast<ColourLineEdit *>(Grid()->itemAtPosition(i % 3, i < 3 ? 1 : 3)->widget());
    }
    QRadioButton *Button(int i) const
    {
        return qobject_cast<QRadioButton *>(Grid()->itemAtPosition(i % 3, i < 3 ? 0 : 2)->widget());
    }
    QGridLayout *Grid() const { return qobject_cast<QGridLayout *>(m_cDisplay.layout()); }
    QStringList Texts() const
    {
        QStringList a;
        for (int i = 0; i < 6; ++i)
            a << Field(i)->text();
        return a;
    }
    void Type(int iField, const QString &sKeys)
    {
        // Selecting first makes the keys replace the old text. They still arrive one by one, so
        // "200" passes through "2" and "20".
        Field(iField)->selectAll();
        QTest::keyClicks(Field(iField), sKeys);
    }

    ColourDisplay m_cDisplay;
    QSignalSpy m_cSpy{&m_cDisplay, &ColourDisplay::newC};
};

} // namespace

TEST_F(ColourDisplayTest, GridAndValidatorsPerFormat)
{
    const char *aLabels[] = {"&H", "&S", "&V", "&R", "&G", "&B"};
    for (int i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(Button(i) && Field(i)) << i;
        EXPECT_EQ(Button(i)->text(), aLabels[i]);
        EXPECT_EQ(Button(i)->isChecked(), i == 0);
        EXPECT_EQ(Field(i)->validator(), nullptr) << "typing is never blocked";
    }
    // Format 0 comes last, so the return from decimals and 40 characters to short integers is
    // covered too. In format 1 the hue gets one character more than the rest, room for the
    // "-65535" of a colour without hue.
    const struct
    {
        int iFormat;
        QString sHueTop, sOtherTop, sHueOutside, sOtherOutside;
        int iHueLength, iLength;
    } aCases[] = {{1, "65535", "65535", "65536", "65536", 6, 5},
                  {2, "1000", "-1000", "1000.5", "-1000.01", 40, 40},
                  {0, "359", "255", "360", "256", 3, 3}};
    for (const auto &cCase : aCases)
    {
        m_cDisplay.setC(SyncedColour(Qt::red, cCase.iFormat));
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(testing::Message() << cCase.iFormat << " field " << i);
            QString sTop = i == 0 ? cCase.sHueTop : cCase.sOtherTop;
            QString sOutside = i == 0 ? cCase.sHueOutside : cCase.sOtherOutside;
            int iPos = 0;
            EXPECT_EQ(Field(i)->formatValidator->validate(sTop, iPos), QValidator::Acceptable);
            EXPECT_NE(Field(i)->formatValidator->validate(sOutside, iPos), QValidator::Acceptable);
            EXPECT_EQ(Field(i)->maxLength(), i == 0 ? cCase.iHueLength : cCase.iLength);
            EXPECT_EQ(Field(i)->validator(), nullptr);
        }
    }
    EXPECT_TRUE(m_cSpy.isEmpty());
}

TEST_F(ColourDisplayTest, TextsPerFormat)
{
    // Format 2 shows (x - 0.5) * 2000 for a component from 0 to 1: 128 / 255 gives 3.9216 and 0
    // gives -1000. The hue enters as a fraction of the circle, so red at 0 is -1000; a grey has -1
    // there, which makes -3000 in format 2 and -65535 in format 1.
    const struct
    {
        Colour c;
        QStringList aTexts;
    } aCases[] = {
        {SyncedColour(QColor(255, 128, 0)), {"30", "255", "255", "255", "128", "0"}},
        {SyncedColour(QColor(128, 128, 128)), {"-1", "0", "128", "128", "128", "128"}},
        {SyncedColour(QColor(255, 255, 255), 1), {"-65535", "0", "65535", "65535", "65535", "65535"}},
        {SyncedColour(QColor(255, 0, 0), 2), {"-1000.0000", "1000.0000", "1000.0000", "1000.0000", "-1000.0000", "-1000.0000"}},
        {SyncedColour(QColor(128, 128, 128), 2), {"-3000.0000", "-1000.0000", "3.9216", "3.9216", "3.9216", "3.9216"}},
    };
    for (const auto &cCase : aCases)
    {
        m_cDisplay.setC(cCase.c);
        EXPECT_EQ(Texts(), cCase.aTexts);
        // Each field is wide enough for its whole text, also when its window is made as small
        // as it can be.
        for (int i = 0; i < 6; ++i)
            EXPECT_GE(Field(i)->minimumWidth(), Field(i)->fontMetrics().horizontalAdvance(Field(i)->text()) + 4)
                << cCase.aTexts[i].toStdString();
    }
    Colour cHalf;
    cHalf.format = 2;
    // The hue is given in degrees and the other two as fractions: 180 / 360 and 0.5 both sit at
    // the middle of the scale and show 0.0000.
    cHalf.setHsv(180, 0.5, 1);
    m_cDisplay.setC(cHalf);
    EXPECT_EQ(Field(0)->text(), "0.0000");
    EXPECT_EQ(Field(1)->text(), "0.0000");
    EXPECT_TRUE(m_cSpy.isEmpty());
}

TEST_F(ColourDisplayTest, TypingAppliesTheTriple)
{
    // Format 0: integers, alpha 255, the other triple refilled, the typed text kept.
    m_cDisplay.setC(SyncedColour(QColor(10, 20, 30)));
    Type(4, "200");
    ASSERT_EQ(m_cSpy.size(), 3) << "one signal per acceptable text";
    Colour c = SignalledColour(m_cSpy);
    EXPECT_EQ(c.color, QColor(10, 200, 30, 255));
    EXPECT_NEAR(c.h, QColor(10, 200, 30).hueF() * 360, 1e-4);
    EXPECT_EQ(Texts(), (QStringList{QString::number(QColor(10, 200, 30).hue()), QString::number(QColor(10, 200, 30).saturation()),
                                    "200", "10", "200", "30"}));
    EXPECT_EQ(m_cDisplay.colour().color, c.color);

    // Format 1: 65535 in the hue is 360, which converts like 0.
    m_cDisplay.setC(SyncedColour(QColor(0, 0, 255), 1));
    m_cSpy.clear();
    // Blue has full saturation and value, so changing the hue alone ends at pure red. The field
    // keeps the typed 65535 and does not fall back to the equivalent 0.
    Type(0, "65535");
    c = SignalledColour(m_cSpy);
    EXPECT_DOUBLE_EQ(c.h, 360);
    EXPECT_DOUBLE_EQ(c.r, 1);
    EXPECT_DOUBLE_EQ(c.g, 0);
    EXPECT_DOUBLE_EQ(c.b, 0);
    EXPECT_EQ(Field(3)->text(), "65535");
    EXPECT_EQ(Field(0)->text(), "65535");

    // Format 2: only the typed component changes; the others keep their exact doubles.
    Colour cStart;
    cStart.format = 2;
    // These doubles have no exact 8-bit form, so a detour through QColor would alter h and v and
    // break the exact comparisons.
    cStart.setHsv(123.456789, 0.3, 0.777777);
    m_cDisplay.setC(cStart);
    m_cSpy.clear();
    Type(1, "500");
    c = SignalledColour(m_cSpy);
    EXPECT_EQ(c.h, cStart.h);
    EXPECT_EQ(c.v, cStart.v);
    // 500 / 2000 + 0.5 = 0.75, the inverse of the formula that produces the texts.
    EXPECT_DOUBLE_EQ(c.s, 0.75);
    EXPECT_FALSE(Field(1)->isModified());
    EXPECT_EQ(Field(3)->text(), QString::number((c.r - 0.5) * 2000, 'f', 4));
    EXPECT_EQ(c.color.alpha(), 255);
}

TEST_F(ColourDisplayTest, UnacceptableTextWaitsAndLeavingPutsBackTheLastValidNumbers)
{
    m_cDisplay.setC(SyncedColour(QColor(10, 20, 30)));
    const QStringList aStart = Texts();
    // At no point while these are typed does the field hold an acceptable number, so nothing is
    // sent and the colour stays. Return counts as leaving the field and restores the text, again
    // without a signal.
    for (const QString &sKeys : {QString("abc"), QString("x9"), QString("-")})
    {
        SCOPED_TRACE(qPrintable(sKeys));
        m_cSpy.clear();
        Type(3, sKeys);
        EXPECT_TRUE(m_cSpy.isEmpty());
        EXPECT_EQ(m_cDisplay.colour().color, QColor(10, 20, 30));
        QTest::keyClick(Field(3), Qt::Key_Return);
        EXPECT_EQ(Texts(), aStart);
        EXPECT_TRUE(m_cSpy.isEmpty());
    }
    // An acceptable text stays when leaving.
    Type(3, "7");
    QTest::keyClick(Field(3), Qt::Key_Return);
    EXPECT_EQ(Field(3)->text(), "7");
    EXPECT_EQ(m_cDisplay.colour().color, QColor(7, 20, 30));
}

TEST_F(ColourDisplayTest, ChannelButtonsSetTheAxes)
{
    m_cDisplay.setC(SyncedColour(QColor(10, 20, 30)));
    m_cDisplay.show();
    // H is checked from the start, so it is clicked last, when another button holds the selection
    // and the click really moves it. In each case the third axis is the clicked channel and the
    // first two are the others of its triple; the maximum is 359 where the hue stands and 255
    // elsewhere.
    const struct
    {
        int iButton;
        int aKinds[3], aMaxima[3];
    } aCases[] = {
        {3, {Colour::Blue, Colour::Green, Colour::Red}, {255, 255, 255}},
        {4, {Colour::Red, Colour::Blue, Colour::Green}, {255, 255, 255}},
        {5, {Colour::Green, Colour::Red, Colour::Blue}, {255, 255, 255}},
        {1, {Colour::Hue, Colour::Value, Colour::Saturation}, {359, 255, 255}},
        {2, {Colour::Hue, Colour::Saturation, Colour::Value}, {359, 255, 255}},
        {0, {Colour::Saturation, Colour::Value, Colour::Hue}, {255, 255, 359}},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.iButton);
        m_cSpy.clear();
        QTest::mouseClick(Button(cCase.iButton), Qt::LeftButton);
        ASSERT_EQ(m_cSpy.size(), 1) << "the button losing the selection sends nothing";
        const Colour c = SignalledColour(m_cSpy);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(c.axisKind(i), cCase.aKinds[i]);
            EXPECT_EQ(c.axisMax(i), cCase.aMaxima[i]);
            EXPECT_EQ(m_cDisplay.colour().axisKind(i), cCase.aKinds[i]);
        }
        // Choosing a channel rearranges the axes and leaves the colour alone.
        EXPECT_EQ(c.color, QColor(10, 20, 30));
    }
}

TEST_F(ColourDisplayTest, ModeComboBoxSwitchesThePrecision)
{
    ModeComboBox cCombo;
    EXPECT_EQ(cCombo.count(), 3);
    EXPECT_EQ(cCombo.itemText(0), "True Colour - 8bit");
    EXPECT_EQ(cCombo.itemText(1), "16 bits/channel");
    EXPECT_EQ(cCombo.itemText(2), "32 bits/channel");
    // This connection carries the colour over when a mode is chosen. The display still gets its
    // start colour by a call of its own, because setC on the combo box sends nothing on.
    QObject::connect(&cCombo, &ModeComboBox::newC, &m_cDisplay, &ColourDisplay::setC);
    QSignalSpy cComboSpy(&cCombo, &ModeComboBox::newC);
    QSignalSpy cActivated(&cCombo, &QComboBox::activated);
    cCombo.setC(SyncedColour(QColor(255, 255, 255)));
    m_cDisplay.setC(SyncedColour(QColor(255, 255, 255)));

    // Emitting the signal stands in for a user's choice and is the one entry cActivated may hold.
    // Both spies must still be at one after the later setC calls, although those move the current
    // index.
    emit cCombo.activated(1);
    ASSERT_EQ(cComboSpy.size(), 1);
    EXPECT_EQ(SignalledColour(cComboSpy).format, 1);
    EXPECT_EQ(Texts(), (QStringList{"-65535", "0", "65535", "65535", "65535", "65535"}));
    EXPECT_EQ(Field(1)->maxLength(), 5);

    cCombo.setC(SyncedColour(Qt::red, 2));
    EXPECT_EQ(cCombo.currentIndex(), 2);
    cCombo.setC(SyncedColour(Qt::red, 0));
    EXPECT_EQ(cCombo.currentIndex(), 0);
    EXPECT_TRUE(cActivated.size() == 1 && cComboSpy.size() == 1) << "setC selects without sending";
    // An index past the three entries, here 7, falls back to format 0.
    cCombo.modeChanged(7);
    EXPECT_EQ(SignalledColour(cComboSpy).format, 0);
}

TEST_F(ColourDisplayTest, ColourLabelsPaintAndClick)
{
    ColourLabel cPlain(nullptr, SyncedColour(QColor(200, 10, 10)), false);
    ColourLabel cClickable(nullptr, SyncedColour(QColor(10, 200, 10)), true);
    QSignalSpy cPlainSpy(&cPlain, &ColourLabel::newC), cClickSpy(&cClickable, &ColourLabel::newC);
    cPlain.resize(30, 20);
    cPlain.setC(SyncedColour(QColor(1, 2, 250)));
    // The point is the centre of the 30 x 20 label, away from any border it may draw.
    EXPECT_EQ(cPlain.grab().toImage().pixelColor(15, 10), QColor(1, 2, 250));
    QTest::mouseClick(&cPlain, Qt::LeftButton);
    EXPECT_TRUE(cPlainSpy.isEmpty());

    Colour cOther = SyncedColour(QColor(1, 2, 250));
    cClickable.setC(cOther);
    EXPECT_EQ(cClickable.colour().color, QColor(10, 200, 10)) << "a clickable label keeps its colour";
    cOther.setAxes(Colour::Blue, 255, Colour::Green, 255, Colour::Red, 255);
    // A clickable label drops the colour it is handed but takes the axes. The press then sends its
    // own green with the axes last set, so picking a swatch does not upset a channel chosen
    // elsewhere. No release is needed.
    cClickable.setC(cOther);
    QTest::mousePress(&cClickable, Qt::LeftButton);
    ASSERT_EQ(cClickSpy.size(), 1);
    const Colour c = SignalledColour(cClickSpy);
    EXPECT_EQ(c.color, QColor(10, 200, 10));
    EXPECT_EQ(c.axisKind(0), Colour::Blue);
    EXPECT_EQ(c.axisKind(2), Colour::Red);
}
