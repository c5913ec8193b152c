// The properties windows asked for the brush: a tool that runs a brush operation shows that
// operation's attributes, its colour row in every open window and following each change;
// a built-in tool shows the brush page, which the operation's editor replaces.
#include "AttributeInstance.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "CollapsableContainer.h"
#include "gui/widgets/ColorButton.h"

#include "brushes/BrushPageFixture.h"

#include <QtCore/QPointer>

using namespace kalvex;

namespace {

// Named as an operation is by its active configuration, so the head passes it on to every window.
class PaintingOperation : public BrushOperation
{
public:
    QString StringID(const ClassDesc * = nullptr) const override { return QStringLiteral("Painting"); }
    AttributeInstance<Color> m_cPaintColor{this, QStringLiteral("paintcolor"), Color(1.0f, 1.0f, 1.0f, 1.0f)};
};

/// The fixture's built-in tool, and a tool that runs the active painting operation.
class PropertiesForBrush : public test::BrushPageFixture
{
protected:
    PropertiesForBrush() { SetOperation(&m_cOperation); }
    ~PropertiesForBrush() override
    {
        SetOperation(nullptr);
        I().SetCurrentBrush(&m_cBrush);
    }

    static void SetOperation(BrushOperation *pOperation) { Kernel()->m_pActiveBrush.SetValue(pOperation, 0); }
    static GUI::ColorButton *ColourRow(const GUI::PropertiesDialog &cDialog)
    {
        return cDialog.Editor() ? cDialog.Editor()->findChild<GUI::ColorButton *>(QStringLiteral("colorButton")) : nullptr;
    }

    PaintingOperation m_cOperation;
    ::Brush m_cPaintTool{QStringLiteral("Paint"), QStringLiteral("Paint"), ::Brush::s_iClassBrushType};
    ::Brush &m_cBuiltInTool = m_cBrush;
};

} // namespace

TEST_F(PropertiesForBrush, AnOperationsColourShowsAndFollowsInEveryOpenWindow)
{
    I().SetCurrentBrush(&m_cPaintTool);
    GUI::PropertiesDialog cOlder;
    GUI::PropertiesDialog cNewer;
    ASSERT_EQ(GUI::PropertiesDialog::OpenDialogs().front(), &cNewer);
    cNewer.ShowType(QStringLiteral("Brush"), nullptr);

    for (const GUI::PropertiesDialog *pDialog : {&cNewer, &cOlder})
    {
        EXPECT_EQ(pDialog->Target(), &m_cOperation);
        EXPECT_EQ(pDialog->BrushPage(), nullptr);
        ASSERT_NE(ColourRow(*pDialog), nullptr);
        EXPECT_EQ(ColourRow(*pDialog)->Color(), QColor::fromRgbF(1.0f, 1.0f, 1.0f));
    }

    m_cOperation.m_cPaintColor.SetValue(Color(1.0f, 0.0f, 0.0f, 1.0f), 0);
    for (const GUI::PropertiesDialog *pDialog : {&cNewer, &cOlder})
        EXPECT_EQ(ColourRow(*pDialog)->Color(), QColor::fromRgbF(1.0f, 0.0f, 0.0f));

    // The tool given by the tool selection leads to its operation as well.
    cNewer.ShowType(QStringLiteral("Brush"), &m_cPaintTool);
    EXPECT_NE(ColourRow(cOlder), nullptr);
    EXPECT_EQ(cOlder.Target(), &m_cOperation);
}

TEST_F(PropertiesForBrush, ABuiltInToolHasTheBrushPageWhichTheOperationReplaces)
{
    I().SetCurrentBrush(&m_cBuiltInTool);
    GUI::PropertiesDialog cDialog;
    cDialog.ShowType(QStringLiteral("Brush"), nullptr);
    const QPointer<GUI::BrushProperties> pPage = cDialog.BrushPage();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(cDialog.Editor(), nullptr);
    EXPECT_EQ(cDialog.Target(), &m_cBuiltInTool);

    I().SetCurrentBrush(&m_cPaintTool);
    cDialog.ShowType(QStringLiteral("Brush"), nullptr);
    EXPECT_NE(ColourRow(cDialog), nullptr);
    EXPECT_EQ(cDialog.BrushPage(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pPage.isNull());

    // Without an active operation the page comes back.
    SetOperation(nullptr);
    cDialog.ShowType(QStringLiteral("Brush"), nullptr);
    EXPECT_NE(cDialog.BrushPage(), nullptr);
    EXPECT_EQ(cDialog.Editor(), nullptr);
}

TEST_F(PropertiesForBrush, AWindowThatKeepsItsEditorIsLeftAloneAndPassesTheRequestOn)
{
    I().SetCurrentBrush(&m_cPaintTool);
    GUI::PropertiesDialog cUnlocked;
    GUI::PropertiesDialog cLocked;
    cLocked.ShowType(QStringLiteral("Brush"), nullptr);
    QWidget *pKept = cLocked.Editor();
    ASSERT_NE(pKept, nullptr);
    cLocked.OnSetLock(2);
    cUnlocked.RemoveTarget();
    ASSERT_EQ(cUnlocked.Editor(), nullptr);

    cLocked.ShowType(QStringLiteral("Brush"), nullptr);
    EXPECT_EQ(cLocked.Editor(), pKept);
    EXPECT_NE(ColourRow(cUnlocked), nullptr);
}
