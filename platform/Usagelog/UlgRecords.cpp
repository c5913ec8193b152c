/*
 * Builds the tree of usage records and counts the living ones. Constructors add one to a shared
 * atomic counter and destructors take one away, so the count returns to its former value once a
 * waypoint and all it owns are gone.
 */
#include "Usagelog/UlgRecords.h"

#include <atomic>
#include <utility>

namespace orvt::Usagelog {
namespace {
std::atomic<int64_t> s_iUlgLiveRecords{0};
} // namespace

int64_t UlgLiveRecords()
{
    // Relaxed order is enough because the number stands alone: no other data is published through
    // it.
    return s_iUlgLiveRecords.load(std::memory_order_relaxed);
}

UlgAttribute::UlgAttribute(const QString &sName, Value vValue) : m_sName(sName), m_vValue(std::move(vValue))
{
    s_iUlgLiveRecords.fetch_add(1, std::memory_order_relaxed);
}

UlgAttribute::~UlgAttribute()
{
    s_iUlgLiveRecords.fetch_sub(1, std::memory_order_relaxed);
}

std::unique_ptr<UlgAttribute> UlgAttribute::Create(const QString &sName, Value vValue)
{
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<UlgAttribute>(new UlgAttribute(sName, std::move(vValue)));
}

UlgState::UlgState(const QString &sName) : m_sName(sName)
{
    s_iUlgLiveRecords.fetch_add(1, std::memory_order_relaxed);
}

UlgState::~UlgState()
{
    s_iUlgLiveRecords.fetch_sub(1, std::memory_order_relaxed);
}

std::unique_ptr<UlgState> UlgState::Create(const QString &sName)
{
    return std::unique_ptr<UlgState>(new UlgState(sName));
}

void UlgState::AddAttribute(std::unique_ptr<UlgAttribute> pAttribute)
{
    // Null is dropped here, so readers of the list need no null check.
    if (pAttribute)
        m_aAttributes.push_back(std::move(pAttribute));
}

UlgWaypoint::UlgWaypoint(const QString &sName) : m_sName(sName)
{
    s_iUlgLiveRecords.fetch_add(1, std::memory_order_relaxed);
}

// Takes off this record alone; the states go afterwards as members and count themselves. A
// waypoint with one state of two attributes lowers the count by 4.
UlgWaypoint::~UlgWaypoint()
{
    s_iUlgLiveRecords.fetch_sub(1, std::memory_order_relaxed);
}

std::unique_ptr<UlgWaypoint> UlgWaypoint::Create(const QString &sName)
{
    return std::unique_ptr<UlgWaypoint>(new UlgWaypoint(sName));
}

void UlgWaypoint::AddState(std::unique_ptr<UlgState> pState)
{
    if (pState)
        m_aStates.push_back(std::move(pState));
}

} // namespace orvt::Usagelog
