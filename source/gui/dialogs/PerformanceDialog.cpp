#include "gui/dialogs/PerformanceDialog.h"

#include "Error.h"
#include "Timer.h"

#include <QtGui/QResizeEvent>

#include <algorithm>
#include <vector>

namespace GUI {

namespace {

using kalvex::Timer;

/// The tree's columns: "name", "count", "rate", "time".
struct PerformanceColumn
{
    enum : int
    {
        Name = 0,
        Count = 1,
        Rate = 2,
        Time = 3
    };
};

/// The record's parent, or −1 when it has none or names one outside the table.
int32_t TimerParent(uint32_t iRecord)
{
    const int32_t iParent = Timer::s_aStats[iRecord].m_iParent;
    return iParent >= 0 && uint32_t(iParent) < Timer::s_aStats.ItemCount() ? iParent : -1;
}

/// Walks up the parent links of the timer records. A timer's parent is the one that was
/// current when it last started, so the links can loop (a timer run inside itself, two
/// timers run inside each other at different times); a walk ends at the first record it
/// meets twice and takes that one as the top. Each walk costs its own length: records are
/// marked with the walk's number instead of clearing the marks between walks.
class TimerAncestorWalk
{
public:
    struct End
    {
        int32_t m_iTop;
        bool m_bLoops;
    };

    explicit TimerAncestorWalk(uint32_t iRecords) : m_aSeen(iRecords, 0) {}

    /// Follows the links from the record up to a record without parent or to iStop.
    End From(int32_t iRecord, int32_t iStop)
    {
        ++m_iWalk;
        for (int32_t i = iRecord;;)
        {
            m_aSeen[size_t(i)] = m_iWalk;
            const int32_t iParent = i == iStop ? -1 : TimerParent(uint32_t(i));
            if (iParent < 0)
                return {i, false};
            if (m_aSeen[size_t(iParent)] == m_iWalk)
                return {iParent, true};
            i = iParent;
        }
    }

private:
    std::vector<uint32_t> m_aSeen; ///< 1 per record: the number of the last walk that met it
    uint32_t m_iWalk = 0;
};

/// The last record of that name, or −1.
int32_t FindTimerRecord(const QString &sName)
{
    int32_t iFound = -1;
    for (uint32_t i = 0; i < Timer::s_aStats.ItemCount(); ++i)
        if (Timer::s_aStats[i].m_pName && QLatin1String(Timer::s_aStats[i].m_pName) == sName)
            iFound = int32_t(i);
    return iFound;
}

} // namespace

PerformanceDialog::PerformanceDialog(const QString &sTimerName, kalvex::EventGate &cSource, QWidget *pParent)
    : QDialog(pParent)
{
    m_iRoot = FindTimerRecord(sTimerName);
    if (m_iRoot < 0)
        throw new kalvex::Error(QStringLiteral("Timer not found"), kalvex::Error::ecGeneral, nullptr, nullptr, 0);
    // Connecting pushes a differing counter into the gate, which would count as a frame and
    // reset the timers before the window read them: the gate takes the count silently first.
    m_cFrameEvent.SetValue(cSource.Value(), kalvex::Attribute::tfSilent);
    m_cFrameEvent.Connect(cSource);
    // A closed window is gone: it must not keep resetting every timer on every frame.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &QDialog::finished, this, [this] { m_cFrameEvent.ClearSource(); });
    setWindowTitle(tr("Performance"));
    setMinimumSize(400, 300);
    show();
    m_cTree.setHeaderLabels({QStringLiteral("name"), QStringLiteral("count"), QStringLiteral("rate"),
                             QStringLiteral("time")});
    m_cTree.setMinimumSize(395, 290);
    Rebuild();
}

PerformanceDialog::~PerformanceDialog()
{
    DeleteDetachedItems();
}

QTreeWidgetItem *PerformanceDialog::Item(uint32_t iRecord) const
{
    return iRecord < m_aItems.ItemCount() ? m_aItems[iRecord] : nullptr;
}

void PerformanceDialog::DeleteDetachedItems()
{
    // The tops first, while every pointer is valid: deleting one deletes its children.
    std::vector<QTreeWidgetItem *> aTops;
    for (QTreeWidgetItem *pItem : m_aItems)
        if (pItem && !pItem->parent() && !pItem->treeWidget())
            aTops.push_back(pItem);
    for (QTreeWidgetItem *pItem : aTops)
        delete pItem;
    m_aItems.SetItemCount(0);
}

void PerformanceDialog::Rebuild()
{
    DeleteDetachedItems();
    m_cTree.clear();
    const uint32_t iRecords = Timer::s_aStats.ItemCount();
    if (!m_aItems.SetItemCount(iRecords, false))
        return; // no memory for the items: an empty tree, tried again at the next frame
    std::fill(m_aItems.begin(), m_aItems.end(), nullptr);
    for (uint32_t i = 0; i < iRecords; ++i)
    {
        m_aItems[i] = new QTreeWidgetItem();
        m_aItems[i]->setText(PerformanceColumn::Name, QString::fromLatin1(Timer::s_aStats[i].m_pName));
    }
    if (uint32_t(m_iRoot) >= iRecords)
        return;
    // The root is the top whatever its own parent; a record whose links loop before they
    // reach the root or a record without parent goes under the root as a stray.
    TimerAncestorWalk cWalk(iRecords);
    for (uint32_t i = 0; i < iRecords; ++i)
    {
        const int32_t iParent = TimerParent(i);
        if (int32_t(i) == m_iRoot || iParent < 0)
            continue;
        const bool bLoops = cWalk.From(int32_t(i), m_iRoot).m_bLoops;
        m_aItems[bLoops ? uint32_t(m_iRoot) : uint32_t(iParent)]->addChild(m_aItems[i]);
    }
    m_cTree.addTopLevelItem(m_aItems[uint32_t(m_iRoot)]);
    Refresh();
}

void PerformanceDialog::Refresh()
{
    const uint32_t iRecords = std::min(Timer::s_aStats.ItemCount(), m_aItems.ItemCount());
    TimerAncestorWalk cWalk(iRecords);
    const QString sOpen = QStringLiteral("open");
    for (uint32_t i = 0; i < iRecords; ++i)
    {
        const Timer::Stat &cStat = Timer::s_aStats[i];
        QTreeWidgetItem *pItem = m_aItems[i];
        if (cStat.m_bRunning)
        {
            pItem->setText(PerformanceColumn::Rate, sOpen);
            pItem->setText(PerformanceColumn::Time, sOpen);
            continue;
        }
        pItem->setText(PerformanceColumn::Count, QString::number(cStat.m_iCount));
        const int32_t iTop = cWalk.From(int32_t(i), -1).m_iTop;
        const int64_t iTopTicks = Timer::s_aStats[uint32_t(iTop)].m_iTotal;
        if (iTopTicks != 0)
            pItem->setText(PerformanceColumn::Rate, QString::number(cStat.m_iTotal * 100 / iTopTicks) + QLatin1Char('%'));
        // Millions of counter ticks; with the nanosecond clock, milliseconds.
        const float fTime = float(cStat.m_iTotal) * 1.0000001e-6f;
        pItem->setText(PerformanceColumn::Time, QString::number(double(fTime), 'g', 6));
    }
}

void PerformanceDialog::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    if (&cAttribute != &m_cFrameEvent || eType != kalvex::etValueChanged)
        return;
    if (Timer::s_aStats.ItemCount() != m_aItems.ItemCount())
        Rebuild(); // refreshes as well
    else
        Refresh();
    Timer::ResetAll();
}

void PerformanceDialog::resizeEvent(QResizeEvent *pEvent)
{
    m_cTree.setMinimumSize(pEvent->size());
    m_cTree.setMaximumSize(pEvent->size());
    QDialog::resizeEvent(pEvent);
}

} // namespace GUI
