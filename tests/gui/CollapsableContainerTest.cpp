// The sections of the attribute editor and the editor's layout of a node: which attributes
// show, in which section and order, which sections start open, and where a row sits.
#include "AttributeInstance.h"
#include "AttributeWidget.h"
#include "CollapsableContainer.h"
#include "gui/dialogs/CollapsableFrame.h"
#include "gui/widgets/DisclosureTriangleWidget.h"
#include "objectmodel/LoadTimeObjects.h"

#include "GuiApplication.h"

#include <QtCore/QPointer>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace kalvex;

namespace {

// A row that records the widths it is given.
class SpyRow : public AttributeWidget
{
public:
    SpyRow(QWidget *pParent, int iWidth, Attribute *pAttribute) : AttributeWidget(pParent, iWidth, pAttribute) {}
    void ChangeWidth(int iWidth, bool bFlag) override
    {
        // Recording comes before the base call, so a spy's first entry is the first width it was
        // handed after construction and its last entry the current one. The tests read both ends.
        m_aWidths.emplace_back(iWidth, bFlag);
        AttributeWidget::ChangeWidth(iWidth, bFlag);
    }
    std::vector<std::pair<int, bool>> m_aWidths;
};

// An attribute whose row is a spy (or none), remembering where and how wide it was asked for.
class ProbeAttribute : public AttributeInstance<int>
{
public:
    // The category goes in as raw text, prefix included, because the editor is what reads "#top",
    // "-Advanced" or an empty string. With bRow false the attribute can still be asked for a row,
    // but answers with null.
    ProbeAttribute(Node *pOwner, const char *pName, const char *pCategory, int iIndex, bool bRow = true)
        : AttributeInstance<int>(pOwner, QLatin1String(pName), 0), m_bRow(bRow)
    {
        SetCategory(QLatin1String(pCategory), false);
        SetIndex(iIndex);
    }
    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override
    {
        m_pAskedParent = pParent;
        m_iAskedWidth = iWidth;
        return m_bRow ? new SpyRow(pParent, iWidth, this) : nullptr;
    }
    bool m_bRow;
    QWidget *m_pAskedParent = nullptr;
    // -1 means CreateEditorWidget was not called, which keeps an attribute that was passed over
    // apart from one that was asked and had no row.
    int m_iAskedWidth = -1;
};

// Declared in this order; the index decides the order within a section.
class SectionProbe : public virtual Node
{
public:
    SectionProbe()
    {
        m_cStroke0.SetSeparator(true);
        m_cEmpty.SetVisible(false);
    }
    // In the unnamed section plain2 has index 3, plain1 and plain0 both have 5, so the expected
    // order is plain2, plain1, plain0: a tie keeps the order of declaration. Swapping the two tied
    // members would change what the layout test has to expect.
    ProbeAttribute m_cPlain1{this, "plain1", "", 5};
    ProbeAttribute m_cTop{this, "top", "#top", 0};
    ProbeAttribute m_cStroke1{this, "stroke1", "Stroke", 2};
    ProbeAttribute m_cAdvanced{this, "advanced", "-Advanced", 1};
    ProbeAttribute m_cBottom{this, "bottom", "#bottom", 0};
    ProbeAttribute m_cHidden{this, "hidden", "#hidden", 0};
    ProbeAttribute m_cEmpty{this, "empty", "Empty", 0};
    // Visible, unnamed in category and with index 0, this one would lead the plain rows, yet the
    // editor is expected never to ask it for a row. Its name is what sets it apart.
    ProbeAttribute m_cGate{this, "eventgate", "", 0};
    ProbeAttribute m_cPlain0{this, "plain0", "", 5};
    ProbeAttribute m_cPlain2{this, "plain2", "", 3};
    ProbeAttribute m_cStroke0{this, "stroke0", "Stroke", 2};
    ProbeAttribute m_cNoRow{this, "norow", "Stroke", 9, false};
};

QStringList RowNames(const GUI::CollapsableFrame &cFrame)
{
    QStringList aNames;
    for (AttributeWidget *pRow : cFrame.Widgets())
        aNames << pRow->GetAttribute()->Name();
    return aNames;
}

QString HeaderTitle(const GUI::CollapsableFrame &cFrame)
{
    const auto *pHeader = cFrame.findChild<QWidget *>(QStringLiteral("hbox"));
    const auto *pTitle = pHeader ? pHeader->findChild<QLabel *>() : nullptr;
    return pTitle ? pTitle->text() : QStringLiteral("<none>");
}

} // namespace

TEST(CollapsableFrameLayout, TitleDecidesTheStartAndTheToggleFiresTheGateOnce)
{
    test::GuiApplication();
    struct Case
    {
        const char *m_pTitle;
        const char *m_pShown;
        bool m_bOpen;
        bool m_bCollapsable;
    };
    // A leading '-' makes the section start open; a leading '+' leaves it folded, like a title
    // with no sign. Both signs are dropped from the shown text. An empty title gives a section
    // that starts open and cannot be folded.
    for (const Case &c : {Case{"-Advanced", "Advanced", true, true}, Case{"Stroke", "Stroke", false, true},
                          Case{"+Brush", "Brush", false, true}, Case{"", "", true, false}})
    {
        SCOPED_TRACE(c.m_pTitle);
        GUI::CollapsableFrame cFrame(nullptr, QLatin1String(c.m_pTitle), QString(), 1, true, false);
        // isVisible() is true only when the whole chain of parents is shown, so without this the
        // content of an open section would count as invisible too.
        cFrame.show();
        EXPECT_EQ(HeaderTitle(cFrame), QLatin1String(c.m_pShown));
        EXPECT_EQ(cFrame.IsOpen(), c.m_bOpen);
        EXPECT_EQ(cFrame.IsCollapsable(), c.m_bCollapsable);
        EXPECT_EQ(cFrame.Content()->isVisible(), c.m_bOpen);
        auto *pTriangle = cFrame.findChild<GUI::DisclosureTriangleWidget *>(QStringLiteral("button"));
        ASSERT_NE(pTriangle, nullptr);
        EXPECT_EQ(pTriangle->isOpen(), c.m_bOpen);

        const int iHeight = cFrame.height();
        // The counter outlives the single case, so its absolute value depends on what ran before.
        // Reading it just before the click leaves the click's own effect: one step up for a
        // section that can fold, none for the untitled one.
        const int iGate = detail::s_eAttributeEditorChanged.Value();
        pTriangle->click();
        const bool bOpen = c.m_bCollapsable ? !c.m_bOpen : c.m_bOpen;
        EXPECT_EQ(cFrame.IsOpen(), bOpen);
        EXPECT_EQ(cFrame.Content()->isVisible(), bOpen);
        EXPECT_EQ(pTriangle->isOpen(), bOpen);
        EXPECT_EQ(detail::s_eAttributeEditorChanged.Value(), iGate + (c.m_bCollapsable ? 1 : 0));
        if (c.m_bCollapsable && !bOpen)
        {
            // Reached for "-Advanced" alone, the one case that starts open and can fold.
            // CollapsedHeight() is the full height from before the click, not the height of the
            // folded section.
            EXPECT_EQ(cFrame.CollapsedHeight(), iHeight) << "the height when it folded";
        }
    }
}

TEST(CollapsableFrameLayout, LinesLabelsAndRowsTakeTheirPlaces)
{
    test::GuiApplication();
    // The separator flag with style 1 puts a flat line of at most 3 above the header.
    for (const bool bLine : {true, false})
    {
        GUI::CollapsableFrame cFrame(nullptr, QStringLiteral("Title"), QStringLiteral("F"), 1, true, bLine);
        EXPECT_EQ(cFrame.objectName(), QStringLiteral("F"));
        QLayout *pColumn = cFrame.layout();
        EXPECT_EQ(pColumn->contentsMargins(), QMargins(2, 2, 2, 2));
        EXPECT_EQ(pColumn->spacing(), 0);
        auto *pFirst = qobject_cast<QGroupBox *>(pColumn->itemAt(0)->widget());
        EXPECT_EQ(pFirst != nullptr, bLine);
        if (pFirst)
        {
            EXPECT_TRUE(pFirst->isFlat());
            EXPECT_EQ(pFirst->maximumHeight(), 3);
        }
    }

    // Declared ahead of the frame because locals die in reverse order: the frame takes its rows
    // with it while the attributes those rows point to still exist.
    SectionProbe cNode;
    GUI::CollapsableFrame cFrame(nullptr, QStringLiteral("-Open"), QString(), 1, true, false);
    QLabel cLabel;
    cFrame.StyleLabel(&cLabel);
    EXPECT_EQ(cLabel.minimumWidth(), 82);
    EXPECT_TRUE(cLabel.alignment() & Qt::AlignRight);
    cFrame.SetWidths(120, 60);
    QLabel cWider;
    cFrame.SetupLabel(&cWider);
    EXPECT_EQ(cWider.minimumWidth(), 120) << "the brush page's name for the same styling";

    // The rows start without a parent; adding them moves them under Content(), so the test deletes
    // none. A frame keeps the order of the calls and does not sort: plain2 has the lowest index of
    // the three and still ends up last.
    auto *pFirst = new SpyRow(nullptr, 0, &cNode.m_cPlain0);
    auto *pSecond = new SpyRow(nullptr, 0, &cNode.m_cPlain1);
    auto *pLabelled = new SpyRow(nullptr, 0, &cNode.m_cPlain2);
    cFrame.AddWidget(pFirst);
    cFrame.AddWidget(pSecond);
    cFrame.AddSeparator();
    cFrame.AddLabeledWidget(pLabelled, QStringLiteral("Label"));
    QGridLayout *pGrid = cFrame.Grid();
    const auto Position = [pGrid](QWidget *pWidget) {
        int iRow = -1, iColumn = -1, iRows = 0, iColumns = 0;
        pGrid->getItemPosition(pGrid->indexOf(pWidget), &iRow, &iColumn, &iRows, &iColumns);
        return std::pair(iRow, iColumn);
    };
    EXPECT_EQ(pFirst->parentWidget(), cFrame.Content());
    EXPECT_EQ(Position(pFirst), std::pair(0, 0));
    EXPECT_EQ(Position(pSecond), std::pair(1, 0));
    auto *pLine = qobject_cast<QGroupBox *>(pGrid->itemAtPosition(2, 0)->widget());
    ASSERT_NE(pLine, nullptr) << "the line takes a row of its own";
    EXPECT_TRUE(pLine->isFlat());
    EXPECT_EQ(pLine->minimumHeight(), 2);
    EXPECT_EQ(pLine->maximumHeight(), 2);
    auto *pLabel = qobject_cast<QLabel *>(pGrid->itemAtPosition(3, 0)->widget());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->text(), QStringLiteral("Label"));
    EXPECT_EQ(pLabel->minimumWidth(), 120);
    EXPECT_EQ(Position(pLabelled), std::pair(3, 1));
    EXPECT_EQ(RowNames(cFrame), QStringList({"plain0", "plain1", "plain2"}));

    // A resize hands every row the new width less the column's margins.
    cFrame.show();
    // 300 less the margin of 2 on either side is 296. Showing the frame may already have recorded
    // other widths, so the check reads the last entry.
    cFrame.resize(300, cFrame.height());
    QCoreApplication::processEvents();
    for (SpyRow *pRow : {pFirst, pSecond, pLabelled})
    {
        ASSERT_FALSE(pRow->m_aWidths.empty());
        EXPECT_EQ(pRow->m_aWidths.back(), std::pair(296, true));
    }
}

TEST(CollapsableContainer, SetNodeLaysOutTheSectionsAndRowsOfTheNode)
{
    test::GuiApplication();
    SectionProbe cNode;
    GUI::CollapsableContainer cEditor(nullptr, true);
    EXPECT_EQ(cEditor.LabelWidth(), 100);
    EXPECT_EQ(cEditor.FieldWidth(), 100);
    cEditor.SetNode(&cNode);

    struct Section
    {
        const char *m_pTitle;
        bool m_bHeader;
        bool m_bOpen;
        QStringList m_aRows;
    };
    // The order is "#top", the unnamed section, the named ones, then "#bottom". Stroke precedes
    // Advanced because stroke1 is declared before advanced, although advanced has the lower index:
    // an index counts within its section. "Empty" is missing, as its sole attribute is invisible.
    const Section aExpected[] = {
        {"#top", false, true, {"top"}},
        {"", false, true, {"plain2", "plain1", "plain0"}},
        {"Stroke", true, false, {"stroke1", "stroke0"}},
        {"Advanced", true, true, {"advanced"}},
        {"#bottom", false, true, {"bottom"}},
    };
    const kalvex::Store<GUI::CollapsableFrame *> &aFrames = cEditor.Frames();
    ASSERT_EQ(aFrames.ItemCount(), std::size(aExpected));
    auto *pColumn = qobject_cast<QVBoxLayout *>(cEditor.layout());
    ASSERT_NE(pColumn, nullptr);
    EXPECT_EQ(pColumn->alignment(), Qt::AlignTop);
    for (unsigned i = 0; i < aFrames.ItemCount(); ++i)
    {
        const GUI::CollapsableFrame &cFrame = *aFrames[i];
        const Section &c = aExpected[i];
        SCOPED_TRACE(c.m_pTitle);
        EXPECT_EQ(pColumn->itemAt(int(i))->widget(), &cFrame);
        EXPECT_EQ(HeaderTitle(cFrame), QLatin1String(c.m_pTitle));
        // The editor is not shown in this test, so isVisible() would be false throughout.
        // isVisibleTo() asks whether the header would appear once the editor did.
        EXPECT_EQ(cFrame.findChild<QWidget *>(QStringLiteral("hbox"))->isVisibleTo(&cEditor), c.m_bHeader);
        EXPECT_EQ(cFrame.IsOpen(), c.m_bOpen);
        EXPECT_EQ(RowNames(cFrame), c.m_aRows);
        EXPECT_EQ(cFrame.LabelWidth(), 100);
        EXPECT_EQ(cFrame.FieldWidth(), 100);
        // Each section starts with its separator line.
        EXPECT_NE(qobject_cast<QGroupBox *>(cFrame.layout()->itemAt(0)->widget()), nullptr);
        for (AttributeWidget *pRow : cFrame.Widgets())
        {
            auto *pProbe = static_cast<ProbeAttribute *>(pRow->GetAttribute());
            EXPECT_EQ(pProbe->m_pAskedParent, cFrame.Content());
            EXPECT_EQ(pProbe->m_iAskedWidth, 84);
            const auto &aWidths = static_cast<SpyRow *>(pRow)->m_aWidths;
            ASSERT_FALSE(aWidths.empty());
            // A row is created at 84 and widened afterwards: its first ChangeWidth carries 200,
            // which equals the label width of 100 plus the field width of 100.
            EXPECT_EQ(aWidths.front(), std::pair(200, true));
        }
    }
    // The section of the hidden category and the invisible attribute's were never asked.
    for (const ProbeAttribute *pNever : {&cNode.m_cHidden, &cNode.m_cEmpty, &cNode.m_cGate})
        EXPECT_EQ(pNever->m_iAskedWidth, -1) << pNever->Name().toStdString();
    EXPECT_EQ(cNode.m_cNoRow.m_iAskedWidth, 84) << "asked, and skipped without a row";
    // The separator flag puts a line under the row.
    const GUI::CollapsableFrame &cStroke = *aFrames[2];
    EXPECT_NE(qobject_cast<QGroupBox *>(cStroke.Grid()->itemAtPosition(2, 0)->widget()), nullptr);

    // Rebuilding deletes the old sections.
    QPointer<GUI::CollapsableFrame> pOld = aFrames[0];
    // The old pointer is checked with no event loop in between, so the sections must be gone when
    // SetNode returns. References into them, such as cStroke, may not be used after this call.
    cEditor.SetNode(&cNode);
    EXPECT_TRUE(pOld.isNull());
    EXPECT_EQ(cEditor.Frames().ItemCount(), std::size(aExpected));
    cEditor.SetNode(nullptr);
    EXPECT_EQ(cEditor.Frames().ItemCount(), 0u);
}

TEST(CollapsableContainer, AttributeYIsTheRowsMiddleWhileItsSectionIsOpen)
{
    test::GuiApplication();
    SectionProbe cNode;
    GUI::CollapsableContainer cEditor(nullptr, true);
    cEditor.SetNode(&cNode);
    cEditor.resize(400, 600);
    cEditor.show();
    QCoreApplication::processEvents();

    GUI::CollapsableFrame *pStroke = cEditor.Frames()[2];
    EXPECT_EQ(cEditor.AttributeY(&cNode.m_cStroke1), -1) << "its section is folded";
    pStroke->OnToggle();
    QCoreApplication::processEvents();
    AttributeWidget *pRow = pStroke->Widgets()[0];
    // Positions are relative to the parent, so the row's middle is summed up through the levels.
    // With the content at 20 and a row at 0 that is 21 high, the section reports 20 + 0 + 10 = 30,
    // and the editor adds the section's own y.
    const int iInSection = pStroke->Content()->y() + pRow->y() + pRow->height() / 2;
    EXPECT_EQ(pStroke->AttributeY(&cNode.m_cStroke1), iInSection);
    EXPECT_EQ(cEditor.AttributeY(&cNode.m_cStroke1), iInSection + pStroke->y());
    // Were the section at 0, the sum above would hold even if the editor left out the section's
    // offset.
    EXPECT_GT(pStroke->y(), 0);
    EXPECT_EQ(cEditor.AttributeY(&cNode.m_cHidden), -1) << "no row";
    // Its section is open by now, so this -1 comes from the missing row and not from folding.
    EXPECT_EQ(cEditor.AttributeY(&cNode.m_cNoRow), -1) << "no row";
}
