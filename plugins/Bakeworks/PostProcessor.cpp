#include "PostProcessor.h"

#include "MissingOverride.h"

namespace kalvex {

PostProcessor::PostProcessor(Layout *pLayout)
    : m_pLayout(pLayout)
{
}

PostProcessor::~PostProcessor() = default;

void PostProcessor::Process(unsigned, unsigned)
{
    RaisePureVirtualCalled("PostProcessor::Process", "plugins/Bakeworks/PostProcessor", __LINE__);
}

} // namespace kalvex
