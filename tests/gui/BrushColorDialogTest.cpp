// The brush colour dialog: one dialog for the brush it was opened for, each settled colour
// applied to the active operation, shown on the brush pages and recorded; a revert that gives
// brush and operation their colour back; a newly selected brush; closing; a brush that goes.
#include "gui/brushes/BrushColorDialog.h"

#include "AttributeInstance.h"
#include "BrushOperation.h"
#include "brush/Brush.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "interaction/GUIInterface.h"
#include "interaction/StrokeEnvironment.h"
#include "support/ScriptCapture.h"

#include "ColourPickerTargets.h"
#include "GuiApplication.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Its one attribute goes by the name "Color" and holds the colour as text, four channels parted by
// spaces, as in "1 0.5 0 1".
class DialogColourOperation : public BrushOperation
{
public:
    AttributeInstance<QString> m_sColor{this, QStringLiteral("Color")};
};

// Hands out whichever operation the test has set, without owning it; null stands for no active
// operation.
class DialogToolInterface : public GUI::Interface
{
public:
    BrushOperation *ActiveBrushOperation() const override { return m_pOperation; }
    BrushOperation *m_pOperation = nullptr;
};

// The tests reach the dialog through static pointers, so each one has to leave them null for the
// next.
class BrushDialog : public ::testing::Test
{
protected:
    BrushDialog()
    {
        // With an alpha other than 1, a revert that dropped the alpha would show up.
        m_cBrush.m_cColor = Color(0.2f, 0.4f, 0.6f, 0.8f);
        m_cInterface.m_pOperation = &m_cOperation;
    }
    // The body runs before the members are destroyed, so the dialog goes while panel, brush and
    // operation still exist, even when an assertion ends a test early.
    ~BrushDialog() override { GUI::BrushColorDialog::Close(); }

    // Dereferences the static pointer unchecked, so call it only while a dialog is open.
    static GUI::BrushColorDialog &Dialog() { return *GUI::BrushColorDialog::s_pDialog; }
    // Takes the same way as a user's click. QAbstractButton::click does nothing on a disabled
    // button, so the button box has to be enabled.
    void Revert() { Dialog().findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click(); }

    // The comma expression calls GuiApplication for its effect and yields true. It is declared
    // first because m_cPanel is a QWidget and needs the application before it is built.
    bool m_bApplication = (test::GuiApplication(), true);
    test::TemporarySettings m_cSettings;
    DialogToolInterface m_cInterface;
    DialogColourOperation m_cOperation;
    ::Brush m_cBrush{QStringLiteral("Paint"), QStringLiteral("Paint"), ::Brush::s_iClassBrushType};
    QWidget m_cPanel;
};

/// The brush colour lines of a recorded script.
QStringList BrushColourLines(test::ScriptCapture &cScript)
{
    return cScript.Text().split(QLatin1Char('\n')).filter(QStringLiteral("setbrushcolor"));
}

// Compares without tolerance, so a channel has to come through bit for bit.
bool SameInBrushDialog(const QorvtColor &a, const QorvtColor &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

TEST_F(BrushDialog, OpeningTwiceMakesOneDialogOnTheBrush)
{
    ASSERT_EQ(GUI::BrushColorDialog::s_pDialog, nullptr);
    GUI::BrushColorDialog::Open(&m_cPanel, &m_cBrush);
    GUI::BrushColorDialog *pFirst = GUI::BrushColorDialog::s_pDialog;
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pFirst->isVisible());
    EXPECT_FALSE(pFirst->isModal());
    EXPECT_EQ(pFirst->windowTitle(), QStringLiteral("Color Chooser"));
    EXPECT_EQ(pFirst->RuntimeClass(), QorvtColorPicker::StaticClass());
    EXPECT_EQ(pFirst->Name(), QStringLiteral("ColorChooser"));
    EXPECT_EQ(pFirst->mode(), 0);
    EXPECT_EQ(GUI::BrushColorDialog::s_pBrush, &m_cBrush);
    EXPECT_TRUE(SameInBrushDialog(pFirst->initialColorValue(), QorvtColor(0.2f, 0.4f, 0.6f, 0.8f)));
    EXPECT_TRUE(SameInBrushDialog(pFirst->swatch()->initialColor(), QorvtColor(0.2f, 0.4f, 0.6f, 0.8f)));

    // The brush changes behind the dialog's back, so the second Open has to read its colour again
    // while keeping the same dialog.
    m_cBrush.m_cColor = Color(1.f, 0.f, 0.f, 1.f);
    GUI::BrushColorDialog::Open(&m_cPanel, &m_cBrush);
    EXPECT_EQ(GUI::BrushColorDialog::s_pDialog, pFirst);
    EXPECT_TRUE(SameInBrushDialog(pFirst->initialColorValue(), QorvtColor(1.f, 0.f, 0.f, 1.f)));
}

TEST_F(BrushDialog, ASettledColourIsAppliedShownAndRecorded)
{
    GUI::BrushColorDialog::Open(&m_cPanel, &m_cBrush);
    GUI::PropertiesDialog cProperties;
    test::ScriptCapture cScript;
    emit Dialog().colorChanged(QorvtColor(1.f, 0.5f, 0.f, 1.f));
    // The operation gets four channels, while the recorded line below has three and leaves alpha
    // out.
    EXPECT_EQ(m_cOperation.m_sColor.Value(), QStringLiteral("1 0.5 0 1"));
    EXPECT_EQ(cProperties.Target(), &m_cOperation) << "asked for the brush: the operation's settings";
    EXPECT_EQ(BrushColourLines(cScript), QStringList{QStringLiteral("setbrushcolor 1 0.5 0")});

    // Without an active operation the page and the record still follow.
    m_cInterface.m_pOperation = nullptr;
    // A third has no short decimal form; it is recorded with six significant digits as 0.333333.
    emit Dialog().colorChanged(QorvtColor(1.f / 3.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(m_cOperation.m_sColor.Value(), QStringLiteral("1 0.5 0 1"));
    EXPECT_EQ(BrushColourLines(cScript),
              (QStringList{QStringLiteral("setbrushcolor 1 0.5 0"), QStringLiteral("setbrushcolor 0.333333 1 1")}));
}

TEST_F(BrushDialog, RevertGivesTheBrushAndTheOperationTheirColourBack)
{
    GUI::BrushColorDialog::Open(&m_cPanel, &m_cBrush);
    emit Dialog().colorChanged(QorvtColor(0.f, 1.f, 0.f, 1.f));
    // Sets the picked green on the brush by hand, so that the revert has a colour to undo whatever
    // the signal did.
    m_cBrush.m_cColor = Color(0.f, 1.f, 0.f, 1.f);
    // Both observers are made after the pick, so what they see comes from the revert alone.
    GUI::PropertiesDialog cProperties;
    test::ScriptCapture cScript;
    Revert();
    // Reverting hides the dialog but does not delete it, which is why Dialog() can still be used
    // here.
    EXPECT_FALSE(Dialog().isVisible());
    EXPECT_EQ(m_cBrush.m_cColor, Color(0.2f, 0.4f, 0.6f, 0.8f)) << "alpha included";
    EXPECT_EQ(m_cOperation.m_sColor.Value(), QStringLiteral("0.2 0.4 0.6 0.8"));
    EXPECT_EQ(cProperties.Target(), &m_cOperation) << "asked for the brush: the operation's settings";
    EXPECT_TRUE(BrushColourLines(cScript).isEmpty());
}

TEST_F(BrushDialog, ASelectedBrushBecomesTheTarget)
{
    GUI::BrushColorDialog::Open(&m_cPanel, &m_cBrush);
    ::Brush cOther(QStringLiteral("Other"), QStringLiteral("Other"), ::Brush::s_iClassBrushType);
    cOther.m_cColor = Color(0.f, 0.f, 1.f, 1.f);
    auto *pButtons = Dialog().findChild<QDialogButtonBox *>();
    // Disabled buttons and modality are set up so that selecting a brush has both to undo.
    pButtons->setEnabled(false);
    Dialog().setModal(true);
    GUI::StrokeEnvironment::Current().SetBrushDialogColor(&cOther);
    EXPECT_FALSE(Dialog().isModal());
    EXPECT_TRUE(pButtons->isEnabled());
    EXPECT_EQ(GUI::BrushColorDialog::s_pBrush, &cOther);
    EXPECT_TRUE(SameInBrushDialog(Dialog().swatch()->currentColor(), QorvtColor(0.f, 0.f, 1.f, 1.f)));
    emit Dialog().colorChanged(QorvtColor(1.f, 1.f, 1.f, 1.f));
    Revert();
    // The revert goes back to the blue that cOther had when it was selected, and the brush the
    // dialog was first opened for stays as it was.
    EXPECT_EQ(cOther.m_cColor, Color(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(m_cBrush.m_cColor, Color(0.2f, 0.4f, 0.6f, 0.8f));
}

TEST_F(BrushDialog, ClosingDeletesAndAGoneBrushIsLeftAlone)
{
    GUI::BrushColorDialog::Close(); // nothing to close
    GUI::BrushColorDialog::OnBrushSelected(&m_cBrush);
    EXPECT_EQ(GUI::BrushColorDialog::s_pDialog, nullptr);

    GUI::BrushColorDialog::Open(&m_cPanel, &m_cBrush);
    // A QPointer turns null when its object is destroyed, so it proves the deletion, where a null
    // s_pDialog would only prove that the pointer was reset. No event loop runs in between, so the
    // deletion has to be immediate.
    QPointer<GUI::BrushColorDialog> pOld = GUI::BrushColorDialog::s_pDialog;
    GUI::BrushColorDialog::Close();
    EXPECT_TRUE(pOld.isNull());
    EXPECT_EQ(GUI::BrushColorDialog::s_pDialog, nullptr);

    auto pGoing = std::make_unique<::Brush>(QStringLiteral("Going"), QStringLiteral("Going"), ::Brush::s_iClassBrushType);
    GUI::BrushColorDialog::Open(&m_cPanel, pGoing.get());
    EXPECT_NE(GUI::BrushColorDialog::s_pDialog, nullptr);
    // Destroying the brush has to clear s_pBrush while the dialog stays open; otherwise the revert
    // below would write through a dangling pointer.
    pGoing.reset();
    EXPECT_EQ(GUI::BrushColorDialog::s_pBrush, nullptr);
    // A marker text that no colour could produce: if the revert wrote to the operation without a
    // brush, it would be overwritten.
    m_cOperation.m_sColor.SetValue(QStringLiteral("kept"), Attribute::tfSilent);
    Revert();
    EXPECT_EQ(m_cOperation.m_sColor.Value(), QStringLiteral("kept"));
}
