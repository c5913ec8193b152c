#pragma once
// A node that writes every event it hears into one shared journal, so tests can compare
// the order of events across nodes with a table of expected entries.

#include "Node.h"

#include <ostream>
#include <vector>

namespace kalvex::test {

/// One event heard: the kind is an int, so tests may journal other happenings (OnEvent
/// calls) with codes outside NodeEventType.
struct Heard
{
    const Node *m_pNode;
    const Attribute *m_pAttribute;
    int m_eType;
    bool operator==(const Heard &) const = default;
};

inline std::ostream &operator<<(std::ostream &cOut, const Heard &cHeard)
{
    return cOut << "{" << cHeard.m_pNode->Name().toStdString() << ", "
                << (cHeard.m_pAttribute ? cHeard.m_pAttribute->Name().toStdString() : std::string("null")) << ", "
                << cHeard.m_eType << "}";
}

/// The journal shared by all recording nodes; cleared by each fixture.
inline std::vector<Heard> &Journal()
{
    static std::vector<Heard> s_aJournal;
    return s_aJournal;
}

class RecordingNode : public virtual Node
{
public:
    explicit RecordingNode(const QString &sName = QStringLiteral("rec")) : Node(sName, sName) {}

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        Journal().push_back(Heard{this, &cAttribute, eType});
    }
};

} // namespace kalvex::test
