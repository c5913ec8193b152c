// The eye-dropper tool: its registration, construction, the colour chooser's attributes it sets
// by name during a stroke, and the colour it hands on at the stroke's end.
#include "Colorsip/Colorsip.h"

#include "BrushConfiguration.h"
#include "Kernel.h"
#include "Plugin.h"
#include "gui/brushes/colour/QorvtColorEyeDropper.h"
#include "gui/brushes/colour/QorvtColorHistoryWidget.h"
#include "gui/brushes/colour/QorvtColorPicker.h"

#include "gui/GuiApplication.h"

#include <gtest/gtest.h>

using namespace kalvex;

TEST(Colorsip, RegistrationAndTool)
{
    EXPECT_EQ(Colorsip::StaticClass()->Name(), QStringLiteral("Colorsip"));
    EXPECT_EQ(Colorsip::StaticClass()->DisplayName(), QStringLiteral("Texture Paint Tools"));
    EXPECT_EQ(Colorsip::StaticClass()->Parent(0), BrushOperation::StaticClass());
    EXPECT_EQ(Colorsip::StaticClass()->Version(), 0);
    EXPECT_EQ(Colorsip::StaticClass()->FileVersion(), 0);
    // Counting the matches, instead of stopping at the first, makes a second record under the same
    // name fail the test too.
    unsigned iRecords = 0;
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Color Sip"))
        {
            ++iRecords;
            EXPECT_EQ(cPlugin.m_sDescription, QStringLiteral("Color sip for picking color"));
            EXPECT_EQ(cPlugin.m_pInitialize, &Colorsip::RegisterTools);
        }
    EXPECT_EQ(iRecords, 1u);

    // The configuration list is shared by the whole program and may already hold entries, so the
    // test takes the count first and finds its own entry at index iBefore.
    const unsigned iBefore = BrushOperation::ConfigurationCount();
    Colorsip::RegisterTools();
    ASSERT_EQ(BrushOperation::ConfigurationCount(), iBefore + 1);
    const BrushConfiguration *c = BrushOperation::Configuration(iBefore);
    EXPECT_EQ(c->OperationClass(), Colorsip::StaticClass());
    EXPECT_EQ(c->ID(), 9u);
    EXPECT_EQ(c->Name(), QStringLiteral("Eyedropper"));
    EXPECT_EQ(c->Category(), QStringLiteral("Paint Tools"));
    EXPECT_EQ(c->ToolTip(),
              QStringLiteral("<div style=\"background-color:Black; color:White;\">Eyedropper</div><p>The Eyedropper "
                             "Tool can select a color from anywhere in the 3d view. This color will be used by the "
                             "paint tools (except Projection Paint).  If you select a color from a model in the scene, "
                             "you will get the base color, unaffected by shading and shadowing."));
}

TEST(Colorsip, ConstructionShowsOnlyThePaintColour)
{
    Colorsip b;
    // Comparing addresses demands both halves at once: the paint colour is shown and the other
    // attributes are hidden. A failure prints the ID of the attribute concerned.
    for (unsigned i = 0; i < b.AttributeCount(); ++i)
    {
        const Attribute *p = b.AttributeByIndex(int(i));
        EXPECT_EQ(p->Visible(), p == &b.m_cPaintColor) << p->ID().toStdString();
    }
    EXPECT_EQ(b.m_cPaintColor.Value(), Color(1, 1, 1, 1));
    EXPECT_EQ(b.m_pScene.Value(), Kernel()->Scene());
    EXPECT_EQ(b.m_pMesh.Value(), nullptr);
    EXPECT_TRUE(b.HasCustomCursor());
    EXPECT_EQ(b.OverlayIcon(), QStringLiteral("Icons/dropper_cursor.png"));

    Colorsip cOther;
    cOther.m_cPaintColor.SetValue(Color(0.25f, 0.5f, 0.75f, 1.f), Attribute::tfSilent);
    // The cast selects the assignment that takes a BrushOperation. The colour has to arrive
    // although the source is seen through its base class.
    b = static_cast<const BrushOperation &>(cOther);
    EXPECT_EQ(b.m_cPaintColor.Value(), Color(0.25f, 0.5f, 0.75f, 1.f));
}

// Selecting the tool presses the chooser's dropper button; the stroke's end releases it and
// hands on red, green and blue, not the picked alpha. The chooser takes the colour opaque.
TEST(Colorsip, TheStrokeSetsTheColourChooser)
{
    // Qt needs its application object before a widget is constructed, so this call precedes the
    // picker.
    test::GuiApplication();
    QorvtColorPicker cPicker;
    cPicker.setupPicker();
    const QAbstractButton &cDropper = *cPicker.historyWidget()->eyeDropper();
    EXPECT_EQ(cPicker.Name(), QStringLiteral("ColorChooser"));
    Colorsip b;
    // The flag is set to true beforehand so that the false read after the activation can come only
    // from the activation itself.
    b.m_bRememberSize.SetValue(true, Attribute::tfSilent);
    // The cast gives the null pointer a type and so picks the overload for configurations.
    // Choosing the tool has to work without a configuration.
    b.SetActiveConfiguration(static_cast<BrushConfiguration *>(nullptr));
    EXPECT_TRUE(cDropper.isChecked());
    EXPECT_FALSE(b.m_bRememberSize.Value());
    EXPECT_TRUE(b.m_cPaintColor.Visible());

    // The alpha of 0.5 differs from the opaque 1 expected below, so an alpha handed on by mistake
    // would show. The components are exact in binary, which permits the comparisons for equality.
    b.m_cPaintColor.SetValue(Color(1.f, 0.25f, 0.f, 0.5f), Attribute::tfSilent);
    b.EndStroke();
    EXPECT_FALSE(cDropper.isChecked());
    // The text is cut to its first three numbers; the alpha is checked on the chooser's colour
    // below.
    EXPECT_EQ(cPicker.AttributeByID(QStringLiteral("CurrentColor"))->AsString(0).split(' ').mid(0, 3).join(' '),
              QStringLiteral("1 0.25 0"));
    EXPECT_EQ(cPicker.currentColor().r, 1.f);
    EXPECT_EQ(cPicker.currentColor().g, 0.25f);
    EXPECT_EQ(cPicker.currentColor().a, 1.f) << "the picked alpha is not passed on";
}

// No picker exists during this test, so neither end of the stroke has a chooser to set. Both calls
// must still return, and the colour stays the white given at construction.
TEST(Colorsip, WithoutAColourChooserTheStrokeProceeds)
{
    Colorsip b;
    b.SetActiveConfiguration(static_cast<BrushConfiguration *>(nullptr));
    b.EndStroke();
    EXPECT_EQ(b.m_cPaintColor.Value(), Color(1, 1, 1, 1));
}
