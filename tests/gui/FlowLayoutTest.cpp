// The two flow layouts over fixed-size items: where the items go, the extent they need, and
// the item list they own.
#include "gui/widgets/FlowBoxLayout.h"
#include "gui/widgets/FlowLayout.h"

#include "GuiApplication.h"

#include <QtWidgets/QSpacerItem>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An item of a fixed size that counts its deletions.
class SizedItem : public QSpacerItem
{
public:
    // The counter is optional and not owned; it has to outlive the item, whose destructor writes
    // to it.
    SizedItem(int iWidth, int iHeight, int *pDeleted = nullptr)
        : QSpacerItem(iWidth, iHeight, QSizePolicy::Fixed, QSizePolicy::Fixed), m_pDeleted(pDeleted)
    {
    }
    ~SizedItem() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    // Keeps the rectangle exactly as the layout assigned it, for Positions() to read back.
    void setGeometry(const QRect &cRect) override { m_cPlaced = cRect; }
    QRect geometry() const override { return m_cPlaced; }

private:
    int *m_pDeleted;
    QRect m_cPlaced;
};

// Top left corners in the order of the item list, meaningful once the layout's setGeometry() has
// placed the items.
std::vector<QPoint> Positions(const QLayout &cLayout)
{
    std::vector<QPoint> aPositions;
    for (int i = 0; i < cLayout.count(); ++i)
        aPositions.push_back(cLayout.itemAt(i)->geometry().topLeft());
    return aPositions;
}

} // namespace

TEST(FlowLayout, LinesWrapBeforeTheRightEdge)
{
    const struct
    {
        int m_iItems;
        int m_iItemWidth;
        std::vector<QPoint> m_aPositions;
        // With a gap of 6, the second line starts at 50 + 6 = 56 and ends at 56 + 50 = 106. An
        // item wider than the line still gets a line of its own, and no items need no height.
        int m_iHeight;
    } aCases[] = {
        // The third item would need the columns 212 to 311, past the last column 299.
        {3, 100, {{0, 0}, {106, 0}, {0, 56}}, 106},
        {1, 400, {{0, 0}}, 50},
        {0, 100, {}, 0},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_iItems);
        FlowLayout cLayout(nullptr, 0, 6);
        for (int i = 0; i < cCase.m_iItems; ++i)
            cLayout.addItem(new SizedItem(cCase.m_iItemWidth, 50));
        // Placing happens here, so it must come before the positions are read.
        cLayout.setGeometry(QRect(0, 0, 300, 200));
        EXPECT_EQ(Positions(cLayout), cCase.m_aPositions);
        EXPECT_EQ(cLayout.heightForWidth(300), cCase.m_iHeight);
        EXPECT_TRUE(cLayout.hasHeightForWidth());
    }
}

TEST(FlowBoxLayout, ColumnsFollowTheRowsThatFitTheHeight)
{
    const struct
    {
        int m_iItems;
        int m_iHeight;
        // Each column counts its width and a gap, the last one too: 5 × (100 + 6) = 530 and 3 ×
        // 106 = 318.
        int m_iWidth;
        std::vector<QPoint> m_aFirstPositions;
    } aCases[] = {
        // Two rows fit (218 / 106), five columns.
        {10, 212, 530, {{0, 0}, {106, 0}, {212, 0}, {318, 0}, {424, 0}, {0, 106}}},
        // Part of one row still counts as one row.
        {3, 50, 318, {{0, 0}, {106, 0}, {212, 0}}},
        {0, 212, 0, {}},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_iItems);
        FlowBoxLayout cLayout(QBoxLayout::LeftToRight, nullptr, 0, 6);
        for (int i = 0; i < cCase.m_iItems; ++i)
            cLayout.insertItem(i, new SizedItem(100, 100));
        EXPECT_EQ(cLayout.widthForHeight(cCase.m_iHeight), cCase.m_iWidth);
        cLayout.setGeometry(QRect(0, 0, 600, cCase.m_iHeight));
        std::vector<QPoint> aPositions = Positions(cLayout);
        // Only the leading positions are compared. In the first case that is six of ten, enough to
        // show that a row is filled from left to right before the next begins. Too few placed
        // items still fail, because the lengths then differ.
        aPositions.resize(std::min(aPositions.size(), cCase.m_aFirstPositions.size()));
        EXPECT_EQ(aPositions, cCase.m_aFirstPositions);
        EXPECT_FALSE(cLayout.hasHeightForWidth());
    }

    // Items without height fill one row instead of dividing by nothing.
    FlowBoxLayout cFlat(QBoxLayout::LeftToRight, nullptr, 0, 0);
    // Height and spacing are both 0, so the row pitch is 0 as well; three items side by side need
    // 3 × 10 = 30.
    for (int i = 0; i < 3; ++i)
        cFlat.insertItem(i, new SizedItem(10, 0));
    EXPECT_EQ(cFlat.widthForHeight(100), 30);
}

TEST(FlowBoxLayout, BothLayoutsOwnTheirItemsAndGuardTheirIndexes)
{
    kalvex::test::GuiApplication();
    // Lives outside the block below, so that it can be read after the layouts' destructors have
    // run.
    int iDeleted = 0;
    {
        FlowLayout cFlow(nullptr, 0, 6);
        FlowBoxLayout cBox(QBoxLayout::LeftToRight, nullptr, 0, 6);
        // An empty layout answers with an invalid size, not with 0 × 0.
        EXPECT_EQ(cFlow.minimumSize(), QSize(-1, -1));
        EXPECT_EQ(cBox.minimumSize(), QSize(-1, -1));
        EXPECT_EQ(cFlow.expandingDirections(), Qt::Orientations());
        EXPECT_EQ(cBox.expandingDirections(), Qt::Orientations());
        cFlow.addItem(new SizedItem(10, 20, &iDeleted));
        cFlow.addItem(new SizedItem(30, 5, &iDeleted));
        auto *pKept = new SizedItem(40, 40, &iDeleted);
        cBox.insertItem(0, new SizedItem(10, 10, &iDeleted));
        // Inserting at 0 again pushes the earlier item to index 1.
        cBox.insertItem(0, pKept);
        EXPECT_EQ(cBox.itemAt(0), pKept);
        // The larger of each dimension: max(10, 30) wide and max(20, 5) high.
        EXPECT_EQ(cFlow.sizeHint(), QSize(30, 20));
        EXPECT_EQ(cFlow.minimumSize(), QSize(30, 20));
        // Both layouts hold two items, so -1 and 2 are the indexes just outside the list on either
        // side.
        for (QLayout *pLayout : std::initializer_list<QLayout *>{&cFlow, &cBox})
            for (int iIndex : {-1, 2})
            {
                EXPECT_EQ(pLayout->itemAt(iIndex), nullptr);
                EXPECT_EQ(pLayout->takeAt(iIndex), nullptr);
                EXPECT_EQ(pLayout->count(), 2);
            }
        cBox.removeItem(pKept);
        // Removing an item that is no longer held must leave the other one in place.
        cBox.removeItem(pKept);
        EXPECT_EQ(cBox.count(), 1);
        EXPECT_EQ(iDeleted, 0) << "removing deletes nothing";
        // A removed item belongs to the caller again. Its deletion counts too, hence the reset
        // before the layouts end.
        delete pKept;
        iDeleted = 0;
    }
    // Two items from the flow layout and the one left in the box layout.
    EXPECT_EQ(iDeleted, 3) << "the layouts delete the items they hold";
}
