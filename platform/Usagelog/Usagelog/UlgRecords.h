#pragma once
// The usage library's records: a waypoint names a point reached in the program and holds
// states, a state holds attributes, an attribute is a name with a text, integer or boolean
// value. Every record is made by `Create` and owned by whoever holds its pointer: a state
// added to a waypoint, or an attribute added to a state, belongs to it and goes with it; a
// waypoint handed to the facade belongs to the facade.
// Thread-safety: a record belongs to one thread at a time; the count of live records may be
// read from any thread.

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace orvt::Usagelog {

class UlgAttribute
{
public:
    using Value = std::variant<QString, int, bool>;

    static std::unique_ptr<UlgAttribute> Create(const QString &sName, Value vValue);
    ~UlgAttribute();
    UlgAttribute(const UlgAttribute &) = delete;
    UlgAttribute &operator=(const UlgAttribute &) = delete;

    const QString &Name() const { return m_sName; }
    const Value &Values() const { return m_vValue; }

private:
    UlgAttribute(const QString &sName, Value vValue);

    QString m_sName;
    Value m_vValue;
};

class UlgState
{
public:
    static std::unique_ptr<UlgState> Create(const QString &sName);
    ~UlgState();
    UlgState(const UlgState &) = delete;
    UlgState &operator=(const UlgState &) = delete;

    void AddAttribute(std::unique_ptr<UlgAttribute> pAttribute);
    const QString &Name() const { return m_sName; }
    const std::vector<std::unique_ptr<UlgAttribute>> &Attributes() const { return m_aAttributes; }

private:
    explicit UlgState(const QString &sName);

    QString m_sName;
    std::vector<std::unique_ptr<UlgAttribute>> m_aAttributes;
};

class UlgWaypoint
{
public:
    static std::unique_ptr<UlgWaypoint> Create(const QString &sName);
    ~UlgWaypoint();
    UlgWaypoint(const UlgWaypoint &) = delete;
    UlgWaypoint &operator=(const UlgWaypoint &) = delete;

    void AddState(std::unique_ptr<UlgState> pState);
    const QString &Name() const { return m_sName; }
    const std::vector<std::unique_ptr<UlgState>> &States() const { return m_aStates; }

private:
    explicit UlgWaypoint(const QString &sName);

    QString m_sName;
    std::vector<std::unique_ptr<UlgState>> m_aStates;
};

/// Records of all three kinds made and not yet freed.
int64_t UlgLiveRecords();

} // namespace orvt::Usagelog
