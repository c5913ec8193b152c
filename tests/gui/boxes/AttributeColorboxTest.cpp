/*
 * Checks the row that edits a colour attribute through a colour button. The button shows the
 * colour with its alpha, but the chooser is opened on an opaque copy, and a pick replaces red,
 * green and blue while the attribute keeps its own alpha. The tests emit the button's signals
 * themselves, so no dialog is opened. They also make a button without a row, and a row whose
 * attribute has no owner.
 */
#include "AttributeColorbox.h"
#include "AttributeInstance.h"
#include "gui/widgets/ColorButton.h"

#include "gui/boxes/BoxFixture.h"

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::RowOf;

namespace {

// The colour as the button holds it.
QColor Rgb(float r, float g, float b, float a = 1.f)
{
    // Expected colours pass through QColor like the button's, so both sides are rounded alike and
    // can be compared for equality.
    return QColor::fromRgbF(r, g, b, a);
}

} // namespace

TEST(AttributeColorbox, TheButtonShowsTheColourAndAPickKeepsTheAlpha)
{
    struct Case
    {
        const char *m_pName;
        Color m_cStart;
        QColor m_cPicked;
        Color m_cStored;
    };
    // The first pick is opaque and must leave the alpha at 0.5; the second carries 0.3 and must
    // leave it at 1.
    const Case aCases[] = {
        {"half transparent", Color(0.25f, 0.5f, 0.75f, 0.5f), Rgb(1.f, 0.f, 1.f), Color(1.f, 0.f, 1.f, 0.5f)},
        {"opaque", Color(0.f, 0.f, 0.f, 1.f), Rgb(0.2f, 0.4f, 0.6f, 0.3f), Color(0.2f, 0.4f, 0.6f, 1.f)},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        BoxScope s;
        AttributeInstance<Color> cColour(&s.m_cOwner, QStringLiteral("diffuse"), c.m_cStart);
        auto pBox = RowOf<AttributeColorbox>(cColour);
        ASSERT_NE(pBox, nullptr);
        auto *pButton = pBox->findChild<GUI::ColorButton *>(QStringLiteral("colorButton"));
        ASSERT_EQ(pButton, pBox->Button());
        EXPECT_EQ(pButton->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(pButton->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(pBox->maximumHeight(), 24);
        EXPECT_EQ(pBox->minimumHeight(), 24);
        EXPECT_EQ(pButton->Color(), Rgb(c.m_cStart.r, c.m_cStart.g, c.m_cStart.b, c.m_cStart.a));

        // The chooser opens on the colour, opaque.
        QColor cOpening(Qt::white);
        // The signal hands out a pointer for the receiver to fill in. Starting from white, which
        // is neither case's colour, shows that the row did overwrite it.
        emit pButton->AboutToShowChooser(&cOpening);
        EXPECT_EQ(cOpening, Rgb(c.m_cStart.r, c.m_cStart.g, c.m_cStart.b));
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0);

        emit pButton->ColorChanged(c.m_cPicked);
        // QColor keeps 16 bits per channel, so a picked 0.2 comes back slightly off and needs a
        // tolerance. The alpha is compared more tightly below because it must not take that way
        // round.
        EXPECT_NEAR(cColour.Value().r, c.m_cStored.r, 1e-4f);
        EXPECT_NEAR(cColour.Value().g, c.m_cStored.g, 1e-4f);
        EXPECT_NEAR(cColour.Value().b, c.m_cStored.b, 1e-4f);
        EXPECT_FLOAT_EQ(cColour.Value().a, c.m_cStored.a) << "the attribute's alpha stays";
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 1);

        cColour.SetValue(Color(0.f, 1.f, 0.f, 0.25f), 0);
        EXPECT_EQ(pButton->Color(), Rgb(0.f, 1.f, 0.f, 0.25f));
        pBox->Update();
        // One event for the pick and one for SetValue(); Update() adds none.
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 2);
    }
}

TEST(AttributeColorbox, AButtonWithoutARowAndARowWithoutALiveOwner)
{
    BoxScope s;
    s.m_cOwner.SetName(QStringLiteral("Skin"));
    AttributeInstance<Color> cColour(&s.m_cOwner, QStringLiteral("diffuse"), Color(1.f, 0.f, 0.f, 1.f));
    QWidget cDialog;
    // The dialog is the button's parent and so deletes it. The button starts with the colour
    // passed in.
    GUI::ColorButton *pButton = AttributeColorbox::CreateColorButton(Qt::red, &cDialog, &cColour);
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->parent(), &cDialog);
    EXPECT_EQ(pButton->Color(), QColor(Qt::red));

    AttributeInstance<Color> cLoose(nullptr, QStringLiteral("loose"), Color(0.f, 0.f, 0.f, 0.5f));
    AttributeColorbox cBox(nullptr, 0, &cLoose);
    emit cBox.Button()->ColorChanged(Rgb(1.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(cLoose.Value().r, 0.f) << "a row without a live owner writes nothing";
    EXPECT_NE(AttributeColorbox::CreateColorButton(Qt::blue, &cDialog, &cLoose), nullptr);
}
