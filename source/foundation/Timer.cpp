#include "Timer.h"

#include "LogFile.h"
#include "foundation/TimerClock.h"

#include <QtCore/QString>

#include <chrono>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace kalvex {

namespace detail {

namespace {

int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t SystemMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

constinit TimerClock s_cClock{&SteadyNanoseconds, 1'000'000'000, &SystemMilliseconds};

} // namespace

TimerClock SystemTimerClock()
{
    return {&SteadyNanoseconds, 1'000'000'000, &SystemMilliseconds};
}

TimerClock CurrentTimerClock()
{
    return s_cClock;
}

TimerClock SetTimerClock(const TimerClock &cClock)
{
    const TimerClock cOld = s_cClock;
    s_cClock = cClock;
    return cOld;
}

} // namespace detail

namespace General {

namespace {

// The section that runs now, −1 for none, and the counter value of the last reset.
constinit int32_t s_iCurrent = -1;
constinit int64_t s_iResetTime = 0;

int64_t Ticks()
{
    return detail::s_cClock.m_pTicks();
}

// Only the thread that started the process records: the table is shared and unlocked.
// On Linux the main thread's id equals the process id.
bool OnMainThread()
{
    thread_local const bool t_bMain = ::gettid() == ::getpid();
    return t_bMain;
}

// A null name is the empty name, in the look-up as in the report.
const char *RecordName(const char *pName)
{
    return pName ? pName : "";
}

int FindRecord(const char *pName)
{
    const Store<Timer::Stat> &aStats = Timer::s_aStats;
    for (uint32_t i = 0; i < aStats.ItemCount(); ++i)
        if (std::strcmp(RecordName(aStats[i].m_pName), RecordName(pName)) == 0)
            return int(i);
    return -1;
}

// One report line for each started record under iParent, then its own children one level
// deeper. The descent always ends: a section's parent was running when it started, and a
// running section is never restarted, so parent links never form a loop.
void AppendLevel(QString &sText, int iParent, int iDepth, int64_t iTotal)
{
    QString sIndent;
    for (int i = 0; i < iDepth; ++i)
        sIndent += i % 4 == 0 ? QStringLiteral("| ") : QStringLiteral("  ");
    const double dFrequency = double(detail::s_cClock.m_iFrequency);
    for (uint32_t k = 0; k < Timer::s_aStats.ItemCount(); ++k)
    {
        const Timer::Stat &cStat = Timer::s_aStats[k];
        if (cStat.m_iParent != iParent || cStat.m_iCount == 0)
            continue;
        const double dPercent = iTotal > 0 ? double(cStat.m_iTotal) * 100.0 / double(iTotal) : 0.0;
        sText += QStringLiteral("%1%2: %3% - %4 sec (%5 msec max) - %6 times\n")
                     .arg(sIndent, QString::fromUtf8(RecordName(cStat.m_pName)))
                     .arg(qint64(dPercent))
                     .arg(double(cStat.m_iTotal) / dFrequency)
                     .arg(double(cStat.m_iLongest) / dFrequency * 1000.0)
                     .arg(cStat.m_iCount);
        AppendLevel(sText, int(k), iDepth + 1, iTotal);
    }
}

} // namespace

Timer::StatTable::StatTable(const char *pName) : Store<Stat>(pName)
{
    s_iResetTime = Ticks();
}

Timer::Timer(const char *pName, int &iSlot) : m_iIndex(-1)
{
    if (!OnMainThread())
        return;
    if (iSlot < 0 || uint32_t(iSlot) >= s_aStats.ItemCount())
    {
        iSlot = FindRecord(pName);
        if (iSlot < 0)
        {
            const uint32_t iAdded = s_aStats.Add(Stat{pName, 0, 0, 0, 0, false, false, -1});
            if (iAdded == ~uint32_t(0))
                return; // the memory limit refused the table; the site stays unassigned
            iSlot = int(iAdded);
        }
    }
    Stat &cStat = s_aStats[uint32_t(iSlot)];
    if (cStat.m_bRunning)
        return;
    cStat.m_iStart = Ticks();
    ++cStat.m_iCount;
    cStat.m_bRunning = true;
    cStat.m_iParent = s_iCurrent;
    s_iCurrent = iSlot;
    m_iIndex = iSlot;
}

Timer::~Timer()
{
    if (m_iIndex < 0)
        return;
    Stat &cStat = s_aStats[uint32_t(m_iIndex)];
    if (!cStat.m_bRunning)
        return;
    const int64_t iInterval = Ticks() - cStat.m_iStart;
    cStat.m_iTotal += iInterval;
    if (iInterval > cStat.m_iLongest)
        cStat.m_iLongest = iInterval;
    cStat.m_bRunning = false;
    s_iCurrent = cStat.m_iParent;
}

uint32_t Timer::Current()
{
    const int64_t iMilliseconds = detail::s_cClock.m_pWallMilliseconds();
    int64_t iSeconds = iMilliseconds / 1000;
    int64_t iRest = iMilliseconds % 1000;
    if (iRest < 0)
    {
        iRest += 1000;
        --iSeconds;
    }
    const std::time_t iTime = std::time_t(iSeconds);
    std::tm cLocal{};
    if (!::localtime_r(&iTime, &cLocal))
        return 0;
    const int iSecond = cLocal.tm_sec < 59 ? cLocal.tm_sec : 59; // a leap second stays within the day
    return uint32_t(((cLocal.tm_hour * 60 + cLocal.tm_min) * 60 + iSecond) * 1000 + int(iRest));
}

void Timer::ResetAll()
{
    for (Stat &cStat : s_aStats)
    {
        cStat.m_iTotal = 0;
        cStat.m_iLongest = 0;
        cStat.m_iCount = 0;
        cStat.m_bRunning = false;
    }
    s_iCurrent = -1;
    s_iResetTime = Ticks();
}

void Timer::LogAll()
{
    LogLevel(-1, 0, 0);
}

void Timer::LogLevel(int iParent, int iDepth, int64_t iTotal)
{
    const QString sRule = QStringLiteral("===========================\n");
    if (iTotal == 0)
        iTotal = Ticks() - s_iResetTime;
    QString sText;
    if (iParent == -1)
        sText = sRule + QStringLiteral("Performance\n");
    AppendLevel(sText, iParent, iDepth, iTotal);
    if (iParent == -1)
        sText += sRule;
    utils::LogFile::Log(sText);
}

} // namespace General

} // namespace kalvex
