/*
 * Keeps running totals over many sessions by adding differences: each accounting reads the
 * process's absolute times, adds what exceeds the marks of the previous one, and moves the marks
 * up. The stored totals and the marks are separate state, since the totals outlive the process and
 * the marks describe only this one. The clean-close and crash counts account first, so the totals
 * include the time up to that event.
 */
#include "app/SessionMetrics.h"

#include "app/BuildIdentifier.h"

#include <QtCore/QSettings>
#include <QtCore/QString>

#include <algorithm>
#include <utility>

namespace kalvex {
namespace {

// Never null, because SetTimesSource turns null into the built-in reader; Account calls it
// unchecked.
SessionMetrics::TimesSource s_pMetricsTimesSource = &detail::ReadProcessTimes;

const QString s_sMetricsGroup = QStringLiteral("FaultrepMetrics");

// Counters are stored as decimal text; a missing key or text that is no number reads as 0.
int64_t StoredSigned(const QSettings &cSettings, const QString &sKey)
{
    return cSettings.value(sKey, QStringLiteral("0")).toString().toLongLong();
}

uint32_t StoredUnsigned(const QSettings &cSettings, const QString &sKey)
{
    return cSettings.value(sKey, QStringLiteral("0")).toString().toUInt();
}

} // namespace

// Created and loaded on the first call and never deleted, so the reference stays valid even while
// static objects are destroyed at exit.
SessionMetrics &SessionMetrics::Instance()
{
    static SessionMetrics *s_pMetrics = [] {
        auto *pMetrics = new SessionMetrics;
        pMetrics->Load();
        return pMetrics;
    }();
    return *s_pMetrics;
}

SessionMetrics::TimesSource SessionMetrics::SetTimesSource(TimesSource pSource)
{
    return std::exchange(s_pMetricsTimesSource, pSource ? pSource : &detail::ReadProcessTimes);
}

// Zeroes first, so the early return for another build leaves no old values behind. The accounting
// marks and the session length stay, as they belong to the running process.
void SessionMetrics::Load()
{
    m_iUptime = m_iCalendarUptime = 0;
    m_iCrashCount = m_iSessionStartCount = m_iCleanCloseCount = 0;
    QSettings cSettings;
    cSettings.beginGroup(s_sMetricsGroup);
    if (!cSettings.contains(QStringLiteral("BuildId")) ||
        cSettings.value(QStringLiteral("BuildId"), QString()).toString() != detail::BuildIdentifier())
        return;
    m_iUptime = StoredSigned(cSettings, QStringLiteral("Uptime"));
    m_iCalendarUptime = StoredSigned(cSettings, QStringLiteral("CalendarUptime"));
    m_iCrashCount = StoredUnsigned(cSettings, QStringLiteral("CrashCount"));
    m_iSessionStartCount = StoredUnsigned(cSettings, QStringLiteral("SessionStartCount"));
    m_iCleanCloseCount = StoredUnsigned(cSettings, QStringLiteral("SessionCleanCloseCount"));
}

bool SessionMetrics::Save() const
{
    QSettings cSettings;
    cSettings.beginGroup(s_sMetricsGroup);
    cSettings.setValue(QStringLiteral("BuildId"), detail::BuildIdentifier());
    cSettings.setValue(QStringLiteral("Uptime"), QString::number(m_iUptime));
    cSettings.setValue(QStringLiteral("CalendarUptime"), QString::number(m_iCalendarUptime));
    cSettings.setValue(QStringLiteral("CrashCount"), QString::number(m_iCrashCount));
    cSettings.setValue(QStringLiteral("SessionStartCount"), QString::number(m_iSessionStartCount));
    cSettings.setValue(QStringLiteral("SessionCleanCloseCount"), QString::number(m_iCleanCloseCount));
    cSettings.endGroup();
    // Writes are buffered until the sync, so the status is asked for only afterwards.
    cSettings.sync();
    return cSettings.status() == QSettings::NoError;
}

// With processor times of 3 s and then 5 s, the first call adds 3 s and the second 2 s.
void SessionMetrics::Account()
{
    detail::ProcessTimes cTimes;
    if (!s_pMetricsTimesSource(cTimes))
        return;
    // Only what passed since the previous accounting is added; a clock that went back adds
    // nothing.
    const int64_t iElapsed = std::max<int64_t>(cTimes.m_iNow - cTimes.m_iCreation, 0);
    m_iUptime += std::max<int64_t>(cTimes.m_iProcessor - m_iAccountedProcessor, 0);
    m_iCalendarUptime += std::max<int64_t>(iElapsed - m_iAccountedElapsed, 0);
    // The marks never move back. For elapsed times 100, 80, 110 the calls add 100, 0 and 10; a
    // mark lowered to 80 would make the last one add 30 and count 20 twice.
    m_iAccountedProcessor = std::max(cTimes.m_iProcessor, m_iAccountedProcessor);
    m_iAccountedElapsed = std::max(iElapsed, m_iAccountedElapsed);
    // 10,000,000 units of 100 ns make a second, and fractions are cut: 25,000,000 gives 2. The
    // limit is applied before narrowing, so a huge value cannot wrap.
    m_iCurrentSessionLength = int32_t(std::min<int64_t>(iElapsed / 10'000'000, INT32_MAX));
}

void SessionMetrics::CountCleanClose()
{
    Account();
    ++m_iCleanCloseCount;
}

void SessionMetrics::CountCrash()
{
    Account();
    ++m_iCrashCount;
}

// Does not call Account: the times come from an earlier run and must not touch this process's
// marks. Negative times count as 0.
void SessionMetrics::CountReportedCrash(int64_t iUptime, int64_t iCalendarUptime)
{
    m_iUptime += std::max<int64_t>(iUptime, 0);
    m_iCalendarUptime += std::max<int64_t>(iCalendarUptime, 0);
    ++m_iCrashCount;
}

} // namespace kalvex
