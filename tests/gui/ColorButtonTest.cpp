// The colour buttons of colour attributes and the one picker they share: opening it, following
// it by the three target names, the attribute editor's colour row, and the named function that
// opens the picker on the current tool's paint colour.
#include "gui/widgets/ColorButton.h"

#include "AttributeInstance.h"
#include "AttributeWidget.h"
#include "ClassDesc.h"
#include "BrushOperation.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "AttributeColorbox.h"
#include "interaction/GUIInterface.h"

#include "ColourPickerTargets.h"
#include "GuiApplication.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

class ButtonPaintOperation : public BrushOperation
{
public:
    /// An operation is named after its configuration; this one has none.
    QString StringID(const ClassDesc *) const override { return QStringLiteral("PaintTool"); }
    AttributeInstance<Color> m_cPaintColor{this, QStringLiteral("paintcolor")};
};

class ButtonToolInterface : public GUI::Interface
{
public:
    // The pointer is borrowed, and null means that no tool is active. A test that sets it has to
    // clear it before its operation goes out of scope, because the fixture's interface lives
    // longer than the test body.
    BrushOperation *ActiveBrushOperation() const override { return m_pOperation; }
    BrushOperation *m_pOperation = nullptr;
};

/// Counts the palette changes that repaint a button's face.
struct FaceRepaints : QObject
{
    explicit FaceRepaints(QWidget &cButton) { cButton.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *pEvent) override
    {
        m_iCount += pEvent->type() == QEvent::PaletteChange;
        // Returning false lets the event go on to the button, so counting does not hold up the
        // repaint.
        return false;
    }
    int m_iCount = 0;
};

class ColourButtons : public ::testing::Test
{
protected:
    QorvtColorPicker &Picker() { return *m_cInterface.ColorPicker(); }
    QStringList Target()
    {
        QString sAttribute, sNode, sClass;
        Picker().GetTarget(sAttribute, sNode, sClass);
        return {sAttribute, sNode, sClass};
    }
    GUI::ColorButton *Button(const QString &sAttribute, const QColor &cColor = Qt::red,
                             const QString &sClass = QStringLiteral("KVStandardMaterial"))
    {
        // The panel is the parent and deletes the button, so a test may drop the returned pointer.
        // Buttons made here share the node name "Skin" and differ by attribute and class; the
        // three names together are what the picker aims at.
        return new GUI::ColorButton(cColor, sAttribute, QStringLiteral("Skin"), sClass, &m_cPanel);
    }

    // Members are built in this order, and the comma expression puts the application first, which
    // a QWidget needs. The panel is built last and so dies first, with its buttons, while the
    // interface still exists.
    bool m_bApplication = (test::GuiApplication(), true);
    test::TemporarySettings m_cSettings;
    ButtonToolInterface m_cInterface;
    QWidget m_cPanel;
};

// QColor stores 16 bits per channel, so a value like 0.5 is rounded. Building the expected colour
// this way rounds it alike and lets the tests compare for equality.
QColor Rgb(float r, float g, float b, float a = 1.f)
{
    QColor c;
    c.setRgbF(r, g, b, a);
    return c;
}

} // namespace

TEST_F(ColourButtons, AClickOpensThePickerOnTheButtonsColour)
{
    GUI::ColorButton *pButton = Button(QStringLiteral("Diffuse"), Rgb(0.f, 0.5f, 1.f));
    EXPECT_EQ(pButton->palette().color(QPalette::Button), Rgb(0.f, 0.5f, 1.f));
    EXPECT_EQ(pButton->property("color").value<QColor>(), Rgb(0.f, 0.5f, 1.f));
    QSignalSpy cAboutToShow(pButton, &GUI::ColorButton::AboutToShowChooser);
    QTest::mouseClick(pButton, Qt::LeftButton);
    EXPECT_EQ(cAboutToShow.count(), 1);
    EXPECT_TRUE(Picker().isVisible());
    EXPECT_FALSE(Picker().isModal());
    EXPECT_EQ(Picker().windowTitle(), QStringLiteral("Color Chooser: Skin Diffuse"));
    EXPECT_EQ(Target(), (QStringList{QStringLiteral("Diffuse"), QStringLiteral("Skin"), QStringLiteral("KVStandardMaterial")}));
    EXPECT_EQ(Picker().initialColorValue().toQColor(), Rgb(0.f, 0.5f, 1.f));

    // Another attribute's button moves the open picker without closing it.
    GUI::ColorButton *pSpecular = Button(QStringLiteral("Specular"));
    pSpecular->ShowChooser();
    EXPECT_TRUE(Picker().isVisible());
    EXPECT_EQ(Picker().windowTitle(), QStringLiteral("Color Chooser: Skin Specular"));
    EXPECT_EQ(Target().value(0), QStringLiteral("Specular"));
    Picker().hide();
}

TEST_F(ColourButtons, ButtonsOfTheTargetFollowThePicker)
{
    GUI::ColorButton *pFirst = Button(QStringLiteral("Diffuse"));
    GUI::ColorButton *pSecond = Button(QStringLiteral("Diffuse"));
    GUI::ColorButton *pOther = Button(QStringLiteral("Specular"), Qt::green);
    QSignalSpy cFirst(pFirst, &GUI::ColorButton::ColorChanged);
    QSignalSpy cSecond(pSecond, &GUI::ColorButton::ColorChanged);
    QSignalSpy cOther(pOther, &GUI::ColorButton::ColorChanged);
    pFirst->ShowChooser();
    cFirst.clear(); // the showing announced the opening colour
    cSecond.clear();
    // The signals are emitted by hand in place of a user. A rejected colour is taken like a
    // changed one, hence two reports and yellow at the end. pSecond did not open the picker but
    // shares all three target names; pOther differs in the attribute and hears nothing.
    emit Picker().colorChanged(QorvtColor(0.f, 0.f, 1.f, 1.f));
    emit Picker().colorRejected(QorvtColor(1.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(cFirst.count(), 2);
    EXPECT_EQ(cSecond.count(), 2);
    EXPECT_EQ(pSecond->Color(), QColor(Qt::yellow));
    EXPECT_EQ(pSecond->palette().color(QPalette::Button), QColor(Qt::yellow));
    EXPECT_EQ(cOther.count(), 0);
    EXPECT_EQ(pOther->Color(), QColor(Qt::green));

    // A temporary button of the attribute opens the picker for the editor's button too.
    {
        GUI::ColorButton cTemporary(Qt::black, QStringLiteral("Specular"), QStringLiteral("Skin"),
                                    QStringLiteral("KVStandardMaterial"), nullptr);
        // The button is destroyed at the end of the block while the picker stays aimed at its
        // names. pOther carries the same names and turns cyan; pFirst is no longer the target and
        // keeps its yellow.
        cTemporary.ShowChooser();
    }
    emit Picker().colorChanged(QorvtColor(0.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(pOther->Color(), QColor(Qt::cyan));
    EXPECT_EQ(pFirst->Color(), QColor(Qt::yellow));
    Picker().hide();
}

TEST_F(ColourButtons, SettingTheShownColourDoesNothing)
{
    GUI::ColorButton *pButton = Button(QStringLiteral("Diffuse"));
    FaceRepaints cRepaints(*pButton);
    QSignalSpy cChanged(pButton, &GUI::ColorButton::ColorChanged);
    pButton->SetColor(Qt::red);
    EXPECT_EQ(cRepaints.m_iCount, 0);
    pButton->SetColor(Qt::blue);
    EXPECT_EQ(cRepaints.m_iCount, 1);
    EXPECT_EQ(pButton->palette().color(QPalette::Button), QColor(Qt::blue));
    // Neither call announced a change: SetColor is silent, so a value pushed into the button does
    // not come back as an edit.
    EXPECT_EQ(cChanged.count(), 0);
}

TEST_F(ColourButtons, AReceiverMayChangeTheOpeningColour)
{
    GUI::ColorButton *pButton = Button(QStringLiteral("Diffuse"));
    pButton->ShowChooser();
    // The receiver writes through the pointer, so it must run before the emit returns. A lambda
    // connected without a context object is called directly, which ensures that.
    QObject::connect(pButton, &GUI::ColorButton::AboutToShowChooser, [](QColor *pColor) { *pColor = Qt::magenta; });
    // Open already, the picker takes the new opening colour; the button waits for its report.
    pButton->ShowChooser();
    EXPECT_EQ(Picker().initialColorValue().toQColor(), QColor(Qt::magenta));
    EXPECT_EQ(pButton->Color(), QColor(Qt::red));
    Picker().hide();
}

TEST_F(ColourButtons, ThePaintingBrushsButtonAimsThePickerAtOnce)
{
    // Constructing is enough: attribute "paintcolor" with class "Pigmentstroke" sets the picker's
    // target and title, but does not show it.
    Button(QStringLiteral("paintcolor"), Qt::red, QStringLiteral("Pigmentstroke"));
    EXPECT_FALSE(Picker().isVisible());
    EXPECT_EQ(Target(), (QStringList{QStringLiteral("paintcolor"), QStringLiteral("Skin"), QStringLiteral("Pigmentstroke")}));
    EXPECT_EQ(Picker().windowTitle(), QStringLiteral("Color Chooser: Skin paintcolor"));
}

TEST(ColorButton, WithoutAPickerTheButtonOpensNothing)
{
    test::GuiApplication();
    // There is no fixture here, thus no interface to supply a picker; the check ends the test if
    // one were still registered. ShowChooser then has to give up before it announces anything.
    ASSERT_EQ(GUI::Interface::Current(), nullptr);
    GUI::ColorButton cButton(Qt::red, QStringLiteral("Diffuse"), QStringLiteral("Skin"), QStringLiteral("KVStandardMaterial"),
                             nullptr);
    QSignalSpy cAboutToShow(&cButton, &GUI::ColorButton::AboutToShowChooser);
    cButton.ShowChooser();
    EXPECT_EQ(cAboutToShow.count(), 0);
}

TEST_F(ColourButtons, TheAttributeRowEditsItsColour)
{
    ButtonPaintOperation cOperation;
    cOperation.m_cPaintColor.SetValue(Color(0.25f, 0.5f, 0.75f, 0.5f), Attribute::tfSilent);
    // The panel is the row's parent, but the unique_ptr deletes the row first; a destroyed widget
    // leaves its parent's list, so the panel does not delete it again. The row also goes before
    // cOperation, whose attribute it edits.
    std::unique_ptr<AttributeWidget> pRow(cOperation.m_cPaintColor.CreateEditorWidget(&m_cPanel, 200));
    ASSERT_NE(dynamic_cast<AttributeColorbox *>(pRow.get()), nullptr);
    auto *pButton = pRow->findChild<GUI::ColorButton *>(QStringLiteral("colorButton"));
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->Color(), Rgb(0.25f, 0.5f, 0.75f, 0.5f));

    // The row writes red, green and blue of a colour its button reports; alpha stays.
    emit pButton->ColorChanged(Rgb(1.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(cOperation.m_cPaintColor.Value(), Color(1.f, 0.f, 1.f, 0.5f));
    pButton->ShowChooser();
    EXPECT_EQ(Picker().initialColorValue().toQColor(), Rgb(1.f, 0.f, 1.f)) << "opened opaque";
    emit Picker().colorChanged(QorvtColor(0.f, 0.f, 0.5f, 1.f));
    // The blue passes through a QColor, where 0.5 becomes 32768 / 65535, about 0.500008. The
    // tolerance allows for that, while 8 bits (128 / 255 = 0.50196) would miss it.
    EXPECT_NEAR(cOperation.m_cPaintColor.Value().b, 0.5f, 1e-4f);
    EXPECT_EQ(pButton->Color(), Rgb(0.f, 0.f, 0.5f));

    // Flags of 0 in place of tfSilent let the row hear of the change. This is the other direction,
    // from the attribute to the button.
    cOperation.m_cPaintColor.SetValue(Color(0.f, 1.f, 0.f, 1.f), 0);
    EXPECT_EQ(pButton->Color(), QColor(Qt::green));
    Picker().hide();
}

TEST_F(ColourButtons, TheNamedFunctionOpensThePickerOnThePaintColour)
{
    ButtonPaintOperation cOperation;
    cOperation.m_cPaintColor.SetValue(Color(0.5f, 0.25f, 0.f, 1.f), Attribute::tfSilent);
    m_cInterface.m_pOperation = &cOperation;
    // The test makes no button of its own: the function aims the picker with the active
    // operation's StringID and the attribute's name, opens it on the paint colour, and a reported
    // colour is written to the attribute.
    m_cInterface.Events().Dispatch(GUI::FunctionEvent::Press, QStringLiteral("Open Color Chooser Dialog"));
    EXPECT_TRUE(Picker().isVisible());
    EXPECT_EQ(Picker().windowTitle(), QStringLiteral("Color Chooser: PaintTool paintcolor"));
    EXPECT_EQ(Picker().initialColorValue().toQColor(), Rgb(0.5f, 0.25f, 0.f));
    emit Picker().colorChanged(QorvtColor(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(cOperation.m_cPaintColor.Value(), Color(0.f, 0.f, 1.f, 1.f));
    Picker().hide();
    m_cInterface.m_pOperation = nullptr;
}
