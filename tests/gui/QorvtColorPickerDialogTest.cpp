// The application's colour picker: its node identity and attributes, the assembled sections,
// the relay between its pages, the text written to its target, the stroke-begin commit,
// retargeting, Done, Revert and close, and the position and settings kept over a hide.
#include "gui/brushes/colour/QorvtColorPicker.h"

#include "BrushOperation.h"
#include "Kernel.h"
#include "app/Interactivity.h"
#include "gui/brushes/colour/QorvtColorBlendWidget.h"
#include "gui/brushes/colour/QorvtColorEyeDropper.h"
#include "gui/brushes/colour/QorvtColorFloatValueGrp.h"
#include "gui/brushes/colour/QorvtColorHistoryQueue.h"
#include "gui/brushes/colour/QorvtColorHistoryWidget.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "gui/brushes/colour/QorvtColorRingWidget.h"
#include "gui/brushes/colour/QorvtColorSpectrumWidget.h"
#include "gui/brushes/colour/QorvtFrameLayout.h"
#include "gui/brushes/colour/QorvtHSVInputWidget.h"
#include "gui/brushes/colour/QorvtImageColorWidget.h"
#include "gui/brushes/colour/QorvtPaletteWidget.h"
#include "gui/brushes/colour/QorvtRGBInputWidget.h"

#include "ColourPickerTargets.h"
#include "GuiApplication.h"

#include <QtCore/QSettings>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Gives each test a picker with its widgets built, a paint target named Brush1 and private copies
// of the settings and node classes. The members depend on one another, so their order matters.
class PickerDialog : public ::testing::Test
{
protected:
    // Runs after all members are constructed. The picker's constructor alone builds no widgets, so
    // the accessors below would return null without this call.
    PickerDialog() { m_cPicker.setupPicker(); }

    QorvtColorHistoryWidget &History() { return *m_cPicker.historyWidget(); }
    QorvtColorPickerSwatch &Swatch() { return *m_cPicker.swatch(); }
    std::vector<float> QueueReds() const
    {
        std::vector<float> aReds;
        for (const QorvtColor &c : m_cPicker.historyWidget()->queue()->colors())
            aReds.push_back(c.r);
        return aReds;
    }
    // Points the picker at a node through three texts, in the order attribute, node name, class
    // name. The picker gets no pointer to the target.
    void Aim(test::ColourTarget &cTarget, const QString &sAttribute = QStringLiteral("paintcolor"))
    {
        m_cPicker.SetTarget(sAttribute, cTarget.Name(), cTarget.RuntimeClass()->Name());
    }
    // Looks the button up by its standard role, because the visible text depends on whether the
    // dialog is modal.
    QPushButton *Button(QDialogButtonBox::StandardButton eButton)
    {
        return m_cPicker.findChild<QDialogButtonBox *>()->button(eButton);
    }

    // The comma expression creates the application and yields true. As the first member it runs
    // before the settings, the target and the picker, which is last and so is destroyed first.
    bool m_bApplication = (test::GuiApplication(), true);
    test::TemporarySettings m_cSettings;
    test::ColourTargetClasses m_cClasses;
    test::ColourTarget m_cTarget{m_cClasses.Class(QStringLiteral("Paintbrush")), QStringLiteral("Brush1")};
    QorvtColorPicker m_cPicker;
};

// Compares exactly, alpha included and without tolerance: the picker is expected to pass colours
// on unrounded.
bool SameInPicker(const QorvtColor &a, const QorvtColor &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Reads the first argument of emission i, counted from 0. An index past the recorded emissions is
// not allowed, so callers check the count first where it could be short.
QorvtColor SpiedColour(const QSignalSpy &cSpy, int i)
{
    return cSpy.at(i).at(0).value<QorvtColor>();
}

} // namespace

TEST(QorvtColorPickerDialog, NodeIdentityAndAttributes)
{
    test::GuiApplication();
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("QorvtColorPicker"));
    ASSERT_EQ(pClass, QorvtColorPicker::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Color Chooser"));
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());
    EXPECT_EQ(pClass->FileVersion(), 0);

    // Counts of 0 and 1 both yield a single object, which the unique_ptr may release with plain
    // delete. A larger count yields an array and needs delete[].
    for (unsigned iCount : {0u, 1u})
    {
        std::unique_ptr<QorvtColorPicker> pOne(dynamic_cast<QorvtColorPicker *>(pClass->CreateInstances(iCount)));
        ASSERT_NE(pOne, nullptr);
        EXPECT_EQ(pOne->mode(), 1);
        EXPECT_EQ(pOne->swatch(), nullptr) << "the factory builds no widgets";
    }
    Node *pFirst = pClass->CreateInstances(3);
    // The array is deleted through its real element type, since delete[] through a base class
    // pointer is undefined. Indexing it through Node would step by the wrong size as well.
    auto *pArray = dynamic_cast<QorvtColorPicker *>(pFirst);
    ASSERT_NE(pArray, nullptr);
    EXPECT_EQ(pArray[2].Name(), QStringLiteral("ColorChooser"));
    delete[] pArray;

    // The main window is declared before the picker, so the picker is destroyed first and leaves
    // its parent. The other way round, the parent would try to delete an object on the stack.
    QWidget cMainWindow;
    detail::SetMainWindow(&cMainWindow);
    QorvtColorPicker cPicker(0);
    // The constructor has already read the main window, so the global is reset at once and does
    // not keep pointing at a local.
    detail::SetMainWindow(nullptr);
    EXPECT_EQ(cPicker.parentWidget(), &cMainWindow);
    EXPECT_EQ(cPicker.mode(), 0);
    // Masks the window type and the three hints under test, so other flags added by Qt or the
    // platform do not matter.
    EXPECT_EQ(cPicker.windowFlags() & (Qt::WindowType_Mask | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint |
                                       Qt::WindowCloseButtonHint),
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    EXPECT_EQ(cPicker.Name(), QStringLiteral("ColorChooser"));
    // The picker inherits from a widget and from Node, and qt_metacast returns an untyped pointer.
    // It must therefore be the address of the Node part, which the static_cast computes.
    EXPECT_EQ(cPicker.qt_metacast("Node"), static_cast<Node *>(&cPicker));
    EXPECT_EQ(cPicker.AttributeByID(QStringLiteral("CurrentColor"))->AsString(), QStringLiteral("1 1 1 1"));
    EXPECT_EQ(cPicker.AttributeByID(QStringLiteral("ColorFromBrush"))->AsString(), QStringLiteral("1 1 1 1"));
    EXPECT_EQ(cPicker.AttributeByID(QStringLiteral("ColorButtonPressed"))->AsString(), QStringLiteral("false"));
    ASSERT_NE(cPicker.AttributeByID(QStringLiteral("StrokeBeginEvent")), nullptr);

    // Before the widgets exist nothing is emitted and the colour is opaque black.
    QSignalSpy cAccepted(&cPicker, &QorvtColorPickerBase::colorAccepted);
    QSignalSpy cRejected(&cPicker, &QorvtColorPickerBase::colorRejected);
    QSignalSpy cInitial(&cPicker, &QorvtColorPickerBase::initialColor);
    cPicker.setInitialColor(QorvtColor(0.5f, 0.5f, 0.5f, 1.f));
    cPicker.accept();
    cPicker.reject();
    // Counts cannot be negative, so a sum of zero proves that none of the three signals was
    // emitted.
    EXPECT_EQ(cAccepted.count() + cRejected.count() + cInitial.count(), 0);
    EXPECT_TRUE(SameInPicker(cPicker.currentColor(), QorvtColor(0.f, 0.f, 0.f, 1.f)));
}

TEST_F(PickerDialog, TheSectionsAndTheirPages)
{
    // With a fixed size constraint the dialog follows its size hint, so it grows and shrinks as
    // sections are opened and folded.
    EXPECT_EQ(m_cPicker.layout()->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(History().parentWidget()->property("title").toString(), QStringLiteral("Color History"));
    // There is one swatch: the picker hands out the one inside the history strip, so both
    // accessors show the same state.
    EXPECT_EQ(m_cPicker.swatch(), History().swatch());

    EXPECT_EQ(m_cPicker.colorWheelFrame()->title(), QStringLiteral("Color Wheel"));
    EXPECT_EQ(m_cPicker.numericFrame()->title(), QStringLiteral("Numeric Input"));
    EXPECT_EQ(m_cPicker.paletteFrame()->title(), QStringLiteral("Color Palettes"));
    EXPECT_FALSE(m_cPicker.colorWheelFrame()->isCollapsed());
    EXPECT_TRUE(m_cPicker.numericFrame()->isCollapsed());
    EXPECT_TRUE(m_cPicker.paletteFrame()->isCollapsed());

    const QTabWidget &cWheel = *m_cPicker.colorWheelTabs();
    // Pairs of tab text and object name. They differ for the first page, whose tab says Ring while
    // the object is named Color Ring.
    const std::vector<std::pair<const char *, const char *>> aPages = {
        {"Ring", "Color Ring"}, {"Spectrum", "Spectrum"}, {"Image", "Image"}, {"Blend", "Blend"}};
    ASSERT_EQ(cWheel.count(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cWheel.tabText(i), QLatin1String(aPages[size_t(i)].first));
        EXPECT_EQ(cWheel.widget(i)->objectName(), QLatin1String(aPages[size_t(i)].second));
    }
    EXPECT_NE(qobject_cast<QorvtColorRingWidget *>(cWheel.widget(0)), nullptr);
    EXPECT_NE(qobject_cast<QorvtColorBlendWidget *>(cWheel.widget(3)), nullptr);
    const QTabWidget &cNumeric = *m_cPicker.numericTabs();
    ASSERT_EQ(cNumeric.count(), 2);
    EXPECT_EQ(cNumeric.tabText(0), QStringLiteral("RGB"));
    EXPECT_EQ(cNumeric.tabText(1), QStringLiteral("HSV"));
    // The numeric pages wrap their input widgets, so the search goes through the page's children,
    // unlike the wheel pages above, which are the widgets themselves.
    EXPECT_NE(cNumeric.widget(1)->findChild<QorvtHSVInputWidget *>(), nullptr);
    EXPECT_NE(m_cPicker.findChild<QorvtPaletteWidget *>(), nullptr);

    EXPECT_EQ(Button(QDialogButtonBox::Ok)->text(), QStringLiteral("Done"));
    EXPECT_EQ(Button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Revert"));
    QorvtColorPicker cModal;
    // Modality is set before setupPicker, which builds the buttons: a modal picker keeps the
    // standard texts.
    cModal.setModal(true);
    cModal.setupPicker();
    const QDialogButtonBox *pStandard = cModal.findChild<QDialogButtonBox *>();
    // Compared by inequality, because the standard texts depend on the platform and the language.
    EXPECT_NE(pStandard->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Done"));
    EXPECT_NE(pStandard->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Revert"));
}

// Follows one colour from the page that emits it through the dialog to the swatch, the other pages
// and the target, and checks that nothing comes back as a second emission.
TEST_F(PickerDialog, ASettledColourReachesEveryPageAndTheTargetOnce)
{
    Aim(m_cTarget);
    auto *pRing = m_cPicker.findChild<QorvtColorRingWidget *>();
    auto *pSpectrum = m_cPicker.findChild<QorvtColorSpectrumWidget *>();
    auto *pBlend = m_cPicker.findChild<QorvtColorBlendWidget *>();
    auto *pRgb = m_cPicker.findChild<QorvtRGBInputWidget *>();
    auto *pHsv = m_cPicker.findChild<QorvtHSVInputWidget *>();
    auto *pPalette = m_cPicker.findChild<QorvtPaletteWidget *>();
    auto *pImage = m_cPicker.findChild<QorvtImageColorWidget *>();
    QSignalSpy cChanged(&m_cPicker, &QorvtColorPickerBase::colorChanged);
    QSignalSpy cEdit(&m_cPicker, &QorvtColorPickerBase::interactiveEdit);
    // QSignalSpy is a QObject and cannot be copied, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> aPageSpies;
    // The pages have different classes and are handled as QObject, hence the signal given by its
    // text form. The ring comes first, and index 0 below relies on that.
    for (QObject *pPage : std::initializer_list<QObject *>{pRing, pSpectrum, pBlend, pRgb, pHsv, pPalette, pImage,
                                                           &History()})
        aPageSpies.push_back(std::make_unique<QSignalSpy>(pPage, SIGNAL(colorChanged(QorvtColor))));

    // These fractions are exact in binary, so the exact comparisons and the written text cannot
    // suffer from rounding.
    const QorvtColor cSettled(0.25f, 0.5f, 0.75f, 1.f);
    emit pRing->colorChanged(cSettled);
    EXPECT_EQ(cChanged.count(), 1);
    EXPECT_EQ(m_cTarget.m_sPaint.m_aTexts, QStringList{QStringLiteral("0.25 0.5 0.75 1")});
    EXPECT_TRUE(SameInPicker(Swatch().currentColor(), cSettled));
    // The first three groups are red, green and blue in that order. The assertion guards the
    // indices used below.
    const auto aRgb = pRgb->findChildren<QorvtColorFloatValueGrp *>();
    ASSERT_GE(aRgb.size(), 3);
    EXPECT_DOUBLE_EQ(aRgb[0]->value(), 0.25);
    EXPECT_DOUBLE_EQ(aRgb[2]->value(), 0.75);
    // The blend and the palettes keep the colour for a right click into a corner or a cell.
    pBlend->resize(200, 200);
    QImage cBlendPicture(pBlend->size(), QImage::Format_ARGB32);
    pBlend->render(&cBlendPicture); // lays the corners out
    // Nothing visible tells whether the blend received the colour, so a right click stores it into
    // corner 1, where it can be read back.
    QTest::mouseClick(pBlend, Qt::RightButton, Qt::NoModifier, pBlend->cornerRect(1).center());
    EXPECT_TRUE(SameInPicker(pBlend->corner(1), cSettled));
    EXPECT_EQ(aPageSpies[0]->count(), 1) << "the ring's own emission only";
    // Setting a colour on a page must stay silent. A page that emitted in response would send the
    // colour round again and write to the target twice.
    for (size_t i = 1; i < aPageSpies.size(); ++i)
        EXPECT_EQ(aPageSpies[i]->count(), 0) << "page " << i << " must not emit back";

    // A settled colour from the numeric page reaches the ring's page too; an edit writes nothing.
    emit pHsv->colorChanged(QorvtColor(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(aPageSpies[0]->count(), 1);
    EXPECT_DOUBLE_EQ(aRgb[0]->value(), 1.0);
    EXPECT_EQ(m_cTarget.m_sPaint.m_aTexts.size(), 2);
    // An edit in progress updates the swatch and the numeric fields and is announced as
    // interactiveEdit, but neither colorChanged nor the target's text may move.
    emit pSpectrum->interactiveEdit(QorvtColor(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(cEdit.count(), 1);
    EXPECT_TRUE(SameInPicker(Swatch().currentColor(), QorvtColor(0.f, 1.f, 0.f, 1.f)));
    EXPECT_DOUBLE_EQ(aRgb[1]->value(), 1.0);
    EXPECT_EQ(m_cTarget.m_sPaint.m_aTexts.size(), 2) << "an interactive edit is not written";
    EXPECT_EQ(cChanged.count(), 2);
}

TEST_F(PickerDialog, TheTextWrittenToTheTarget)
{
    // The twin shares class and name with the first material, and the third node differs in its
    // name alone. Together they show that a write goes to all nodes matching both.
    test::ColourTarget cMaterial(m_cClasses.Class(QStringLiteral("KVStandardMaterial")), QStringLiteral("Skin"));
    test::ColourTarget cTwin(m_cClasses.Class(QStringLiteral("KVStandardMaterial")), QStringLiteral("Skin"));
    test::ColourTarget cOther(m_cClasses.Class(QStringLiteral("KVStandardMaterial")), QStringLiteral("Bone"));
    struct Case
    {
        test::ColourTarget *m_pTarget;
        const char *m_pAttribute;
        QorvtColor m_cColour;
        const char *m_pText;
    };
    const float fThird = 1.f / 3.f;
    // Numbers are written with up to six significant digits and no trailing zeros: 1/3 becomes
    // 0.333333 and 1.0 becomes 1. The C prefix needs both the material class and the paintcolor
    // attribute, as the last case shows.
    for (const Case &c : std::vector<Case>{{&m_cTarget, "paintcolor", QorvtColor(0.2f, 0.4f, 0.6f, 1.f), "0.2 0.4 0.6 1"},
                                           {&m_cTarget, "paintcolor", QorvtColor(fThird, 0.f, 1.f, 0.5f),
                                            "0.333333 0 1 0.5"},
                                           {&cMaterial, "paintcolor", QorvtColor(1.f, 0.f, 0.f, 1.f), "C 1 0 0 1"},
                                           {&cMaterial, "Shadow Color", QorvtColor(1.f, 0.f, 0.f, 1.f), "1 0 0 1"}})
    {
        Aim(*c.m_pTarget, QLatin1String(c.m_pAttribute));
        m_cPicker.SetColor(c.m_cColour);
        test::RecordingText &cText = QLatin1String(c.m_pAttribute) == QLatin1String("paintcolor") ? c.m_pTarget->m_sPaint
                                                                                          : c.m_pTarget->m_sShadow;
        // value() returns an empty string for an index out of range, so a missing write fails the
        // comparison and does not crash on an empty list.
        EXPECT_EQ(cText.m_aTexts.value(cText.m_aTexts.size() - 1), QLatin1String(c.m_pText));
    }
    EXPECT_EQ(cTwin.m_sPaint.m_aTexts, QStringList{QStringLiteral("C 1 0 0 1")}) << "every node of the class and name";
    EXPECT_TRUE(cOther.m_sPaint.m_aTexts.isEmpty());

    // An empty target or one no node matches writes nothing.
    const int iBefore = int(m_cTarget.m_sPaint.m_aTexts.size());
    // Both ways of having no target are tried: three empty texts, and a known class with a name no
    // node bears. SetColor must accept either without writing.
    m_cPicker.SetTarget(QString(), QString(), QString());
    m_cPicker.SetColor(QorvtColor(1.f, 1.f, 1.f, 1.f));
    m_cPicker.SetTarget(QStringLiteral("paintcolor"), QStringLiteral("Nobody"), QStringLiteral("Paintbrush"));
    m_cPicker.SetColor(QorvtColor(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(m_cTarget.m_sPaint.m_aTexts.size(), iBefore);
}

// Drives the picker through its attributes, as tools do, and checks that each change event ends in
// the same signals and writes as an action in the widgets.
TEST_F(PickerDialog, TheNodeAttributesDriveTheDialog)
{
    Aim(m_cTarget);
    QSignalSpy cChanged(&m_cPicker, &QorvtColorPickerBase::colorChanged);
    QSignalSpy cPressed(&m_cPicker, &QorvtColorPicker::eyeDropperBtnPressed);
    QSignalSpy cReleased(&m_cPicker, &QorvtColorPicker::eyeDropperBtnReleased);
    // Tools set the attributes from text silently and then start the change event.
    auto Set = [&](const char *pName, const char *pText) {
        Attribute &cAttribute = *m_cPicker.AttributeByID(QLatin1String(pName));
        cAttribute.SetFromString(QLatin1String(pText), Attribute::tfSilent);
        cAttribute.StartEvent(etValueChanged);
    };
    // The alpha of 0.5 is not taken over: the signal and the text written to the target both carry
    // 1.
    Set("CurrentColor", "0.2 0.4 0.6 0.5");
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_TRUE(SameInPicker(SpiedColour(cChanged, 0), QorvtColor(0.2f, 0.4f, 0.6f, 1.f)));
    EXPECT_EQ(m_cTarget.m_sPaint.m_aTexts, QStringList{QStringLiteral("0.2 0.4 0.6 1")});

    // A colour coming from the brush first commits the edited one, so 0.2 enters the queue, and
    // then becomes the initial colour, again with alpha 1.
    Set("ColorFromBrush", "0 0.5 0 0.25");
    EXPECT_EQ(QueueReds(), std::vector<float>{0.2f}) << "the edited colour is recorded";
    EXPECT_TRUE(SameInPicker(Swatch().initialColor(), QorvtColor(0.f, 0.5f, 0.f, 1.f)));

    Attribute &cPressedFlag = *m_cPicker.AttributeByID(QStringLiteral("ColorButtonPressed"));
    Set("ColorButtonPressed", "true");
    // The second event changes no value and is still passed on, hence two presses: the picker
    // reacts to the event, not to a difference.
    Set("ColorButtonPressed", "true");
    EXPECT_EQ(cPressed.count(), 2);
    EXPECT_TRUE(History().eyeDropper()->isChecked());
    Set("ColorButtonPressed", "false");
    EXPECT_EQ(cReleased.count(), 1);
    EXPECT_FALSE(History().eyeDropper()->isChecked());

    // Other kinds of event are ignored.
    m_cPicker.OnNodeEvent(*m_cPicker.AttributeByID(QStringLiteral("CurrentColor")), etTargetsChanged);
    // The flag is false at this point, so treating this event as a value change would emit a
    // second release.
    m_cPicker.OnNodeEvent(cPressedFlag, etConstChanged);
    EXPECT_EQ(cChanged.count(), 1);
    EXPECT_EQ(cReleased.count(), 1);
}

namespace {

// Differs from a plain BrushOperation just by its attribute with the ID paintcolor, which is what
// the picker looks for when a stroke begins.
class StrokePaintOperation : public BrushOperation
{
public:
    AttributeInstance<Color> m_cPaintColor{this, QStringLiteral("paintcolor")};
};

/// Makes the operation the kernel's current brush operation while it lives.
struct CurrentKernelOperation
{
    // The initialiser reads the previous operation before the body replaces it. The silent flag
    // keeps the swap itself from starting events that could disturb the counts.
    explicit CurrentKernelOperation(BrushOperation *pOperation) : m_pPrevious(Kernel()->m_pActiveBrush.Value())
    {
        Kernel()->m_pActiveBrush.SetValue(pOperation, Attribute::tfSilent);
    }
    // Puts the previous operation back at the end of the block, so the kernel never keeps a
    // pointer to a local operation of the test.
    ~CurrentKernelOperation() { Kernel()->m_pActiveBrush.SetValue(m_pPrevious, Attribute::tfSilent); }
    BrushOperation *m_pPrevious;
};

} // namespace

TEST_F(PickerDialog, AStrokeCommitsTheColourOfAToolThatPaints)
{
    QSignalSpy cAccepted(&m_cPicker, &QorvtColorPickerBase::colorAccepted);
    StrokePaintOperation cPaint;
    BrushOperation cSculpt;
    // Makes the current colour differ from the initial one; without an edit a commit would have
    // nothing to record.
    emit m_cPicker.colorChanged(QorvtColor(0.5f, 0.f, 0.f, 1.f));
    {
        // The operations are declared outside the blocks, so they outlive the guard that makes
        // them current.
        CurrentKernelOperation cCurrent(&cSculpt);
        Kernel()->m_eStrokeBegin.Trigger();
    }
    EXPECT_EQ(cAccepted.count(), 0) << "a tool without paintcolor";
    {
        CurrentKernelOperation cCurrent(nullptr);
        Kernel()->m_eStrokeBegin.Trigger();
    }
    EXPECT_EQ(cAccepted.count(), 0) << "no tool";
    {
        CurrentKernelOperation cCurrent(&cPaint);
        // Having the attribute is not enough: while it is hidden, the stroke must not commit.
        cPaint.m_cPaintColor.SetVisible(false);
        Kernel()->m_eStrokeBegin.Trigger();
        EXPECT_EQ(cAccepted.count(), 0) << "a hidden paintcolor";
        cPaint.m_cPaintColor.SetVisible(true);
        Kernel()->m_eStrokeBegin.Trigger();
        // A second stroke with the same colour is accepted again, which makes two signals, but the
        // queue still holds one entry.
        Kernel()->m_eStrokeBegin.Trigger();
    }
    EXPECT_EQ(cAccepted.count(), 2);
    EXPECT_EQ(QueueReds(), std::vector<float>{0.5f}) << "the same colour is recorded once";
}

// SetTarget decides about a commit by comparing colours and by the target being left. No nodes
// with these names are needed, since the target is held as texts.
TEST_F(PickerDialog, RetargetingCommitsAChangedColour)
{
    QSignalSpy cAccepted(&m_cPicker, &QorvtColorPickerBase::colorAccepted);
    m_cPicker.SetTarget(QStringLiteral("Diffuse"), QStringLiteral("Skin"), QStringLiteral("KVStandardMaterial"));
    EXPECT_EQ(cAccepted.count(), 0) << "nothing changed yet";
    emit m_cPicker.colorChanged(QorvtColor(0.25f, 0.f, 0.f, 1.f));
    // The colour was edited for the material, so it is committed before the picker moves on to the
    // brush.
    m_cPicker.SetTarget(QStringLiteral("paintcolor"), QStringLiteral("Brush1"), QStringLiteral("Pigmentstroke"));
    ASSERT_EQ(cAccepted.count(), 1);
    EXPECT_TRUE(SameInPicker(SpiedColour(cAccepted, 0), QorvtColor(0.25f, 0.f, 0.f, 1.f)));
    emit m_cPicker.colorChanged(QorvtColor(0.75f, 0.f, 0.f, 1.f));
    // The reverse direction: 0.75 was edited while the target was a paintcolor, and leaving that
    // one commits nothing.
    m_cPicker.SetTarget(QStringLiteral("Diffuse"), QStringLiteral("Skin"), QStringLiteral("KVStandardMaterial"));
    EXPECT_EQ(cAccepted.count(), 1) << "not away from the painting brush";
    QString sAttribute, sNode, sClass;
    // Fills its arguments in the order SetTarget takes them.
    m_cPicker.GetTarget(sAttribute, sNode, sClass);
    EXPECT_EQ(QStringList({sAttribute, sNode, sClass}),
              QStringList({QStringLiteral("Diffuse"), QStringLiteral("Skin"), QStringLiteral("KVStandardMaterial")}));
}

TEST_F(PickerDialog, DoneRevertAndClose)
{
    Aim(m_cTarget);
    // Given after the target is set and before the dialog is shown: this is the colour that Revert
    // has to bring back.
    m_cPicker.setInitialColor(QorvtColor(0.1f, 0.1f, 0.1f, 1.f));
    m_cPicker.show();
    QSignalSpy cAccepted(&m_cPicker, &QorvtColorPickerBase::colorAccepted);
    QSignalSpy cRejected(&m_cPicker, &QorvtColorPickerBase::colorRejected);

    // Two commits, then Revert: the opening colour comes back and is written.
    for (float fRed : {0.3f, 0.6f})
    {
        emit m_cPicker.colorChanged(QorvtColor(fRed, 0.f, 0.f, 1.f));
        // Each commit moves the swatch's initial colour, to 0.3 and then 0.6, so Revert cannot
        // rely on the swatch and needs the opening colour kept separately.
        emit m_cPicker.colorAccepted(m_cPicker.currentColor());
    }
    Button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(m_cPicker.isVisible());
    ASSERT_EQ(cRejected.count(), 1);
    EXPECT_TRUE(SameInPicker(SpiedColour(cRejected, 0), QorvtColor(0.1f, 0.1f, 0.1f, 1.f)));
    // Reverting is more than a signal: the opening colour is written to the target as well, so the
    // node does not keep 0.6.
    EXPECT_EQ(m_cTarget.m_sPaint.m_aTexts.last(), QStringLiteral("0.1 0.1 0.1 1"));
    EXPECT_TRUE(SameInPicker(Swatch().currentColor(), QorvtColor(0.1f, 0.1f, 0.1f, 1.f)));

    // Escape sends the last committed colour.
    m_cPicker.show();
    emit m_cPicker.colorChanged(QorvtColor(0.4f, 0.f, 0.f, 1.f));
    emit m_cPicker.colorAccepted(m_cPicker.currentColor());
    // Edited but not committed. Escape must drop it and report 0.4, so closing this way differs
    // from Revert, which goes back to the opening colour.
    emit m_cPicker.colorChanged(QorvtColor(0.9f, 0.f, 0.f, 1.f));
    QTest::keyClick(&m_cPicker, Qt::Key_Escape);
    EXPECT_FALSE(m_cPicker.isVisible());
    EXPECT_TRUE(SameInPicker(SpiedColour(cRejected, 1), QorvtColor(0.4f, 0.f, 0.f, 1.f)));

    // Done commits the current colour and hides.
    m_cPicker.show();
    emit m_cPicker.colorChanged(QorvtColor(0.8f, 0.f, 0.f, 1.f));
    // Drops the acceptances recorded so far, so that the one counted below can only come from the
    // button.
    cAccepted.clear();
    Button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(m_cPicker.isVisible());
    ASSERT_EQ(cAccepted.count(), 1);
    EXPECT_EQ(SpiedColour(cAccepted, 0).r, 0.8f);
    EXPECT_EQ(QueueReds().back(), 0.8f);
}

TEST_F(PickerDialog, RevertLeavesATargetTheOpeningColourWasNotGivenFor)
{
    test::ColourTarget cOther(m_cClasses.Class(QStringLiteral("Paintbrush")), QStringLiteral("Brush2"));
    Aim(m_cTarget);
    m_cPicker.setInitialColor(QorvtColor(0.1f, 0.1f, 0.1f, 1.f));
    m_cPicker.show();
    // The target changes while the dialog is open. The opening colour belongs to Brush1, so Revert
    // may neither report it nor write it to Brush2; it still hides the dialog.
    Aim(cOther);
    QSignalSpy cRejected(&m_cPicker, &QorvtColorPickerBase::colorRejected);
    Button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(m_cPicker.isVisible());
    EXPECT_EQ(cRejected.count(), 0);
    EXPECT_TRUE(cOther.m_sPaint.m_aTexts.isEmpty());
}

TEST_F(PickerDialog, ShowingAndHidingKeepThePlaceAndThePages)
{
    Aim(m_cTarget);
    m_cPicker.setInitialColor(QorvtColor(0.5f, 0.25f, 0.f, 1.f));
    // Moves the current colour away from the opening one, and the next line clears the record of
    // writes. What is found after show() was therefore written by showing.
    emit m_cPicker.colorChanged(QorvtColor(1.f, 1.f, 0.f, 1.f));
    m_cTarget.m_sPaint.m_aTexts.clear();
    m_cPicker.show();
    EXPECT_EQ(m_cTarget.m_sPaint.m_aTexts, QStringList{QStringLiteral("0.5 0.25 0 1")});
    EXPECT_TRUE(QueueReds().empty()) << "showing records nothing";
    // Showing makes the current and the initial colour equal, so a commit directly afterwards
    // finds no change and records nothing.
    emit m_cPicker.colorAccepted(m_cPicker.currentColor());
    EXPECT_TRUE(QueueReds().empty());

    m_cPicker.move(140, 90);
    m_cPicker.colorWheelTabs()->setCurrentIndex(3);
    m_cPicker.numericTabs()->setCurrentIndex(1);
    m_cPicker.numericFrame()->setCollapsed(false);
    // Reads the position back in place of assuming 140, 90, because the platform may adjust a
    // requested position.
    const QPoint cPlace = m_cPicker.pos();
    m_cPicker.hide();
    // Moves the hidden dialog elsewhere, so the check after show() proves that the place kept at
    // hiding is restored.
    m_cPicker.move(10, 10);
    m_cPicker.show();
    EXPECT_EQ(m_cPicker.pos(), cPlace);

    // Hiding is what saves the pages and the collapse states, so it has to come before the
    // settings are read.
    m_cPicker.hide();
    QSettings cSettings;
    cSettings.beginGroup(QStringLiteral("ColorPicker"));
    EXPECT_EQ(cSettings.value(QStringLiteral("ColorRingActiveTab")).toInt(), 3);
    EXPECT_EQ(cSettings.value(QStringLiteral("NumericInputActiveTab")).toInt(), 1);
    EXPECT_FALSE(cSettings.value(QStringLiteral("ColorRingCollapseState")).toBool());
    // False because the numeric section was opened above; the palettes were left folded and so are
    // saved as true.
    EXPECT_FALSE(cSettings.value(QStringLiteral("NumericInputCollapseState")).toBool());
    EXPECT_TRUE(cSettings.value(QStringLiteral("PalletsCollapseState")).toBool());

    // A new picker opens on the saved pages, collapsed as always.
    QorvtColorPicker cNext;
    cNext.setupPicker();
    EXPECT_EQ(cNext.colorWheelTabs()->currentIndex(), 3);
    EXPECT_EQ(cNext.numericTabs()->currentIndex(), 1);
    // The section was saved as open, yet the new picker starts with it folded: the tab index is
    // taken from the settings, the collapse state is not.
    EXPECT_TRUE(cNext.numericFrame()->isCollapsed());
}
