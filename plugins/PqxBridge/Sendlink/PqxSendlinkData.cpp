#include "PqxSendlinkData.h"

namespace kalvex {

PqxSendlinkData::PqxSendlinkData() : Node(QStringLiteral("PqxSendlinkData"), QString())
{
    SetName(QStringLiteral("PqxSendlinkData"));
    m_cParentMatrix.SetIdentity();
}

PqxSendlinkData::~PqxSendlinkData() = default;

} // namespace kalvex
