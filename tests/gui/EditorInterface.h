#pragma once
// The interface double of the stamp and mirror editor tests: records the stamp on flags and
// the mirror axes handed to it (besides what the recording interface keeps, heads-up messages
// among them) while it lives.

#include "support/ServiceFixture.h"

#include <vector>

namespace kalvex::test {

class EditorInterface : public RecordingInterface
{
public:
    EditorInterface() : m_pPrevious(Install(this)) {}
    ~EditorInterface() override { Install(m_pPrevious); }
    void SetStampInUse(bool bInUse) override { m_aStampInUse.push_back(bInUse); }
    void ShowMirrorAxis(int iMode) override { m_aAxes.push_back(iMode); }

    std::vector<bool> m_aStampInUse;
    std::vector<int> m_aAxes;

private:
    detail::InterfaceServices *m_pPrevious;
};

/// Counts the announced changes of the attributes it owns.
struct CountingOwner : Node
{
    void OnNodeEvent(const Attribute &, NodeEventType eType) override { m_iChanges += eType == etValueChanged; }
    int m_iChanges = 0;
};

} // namespace kalvex::test
