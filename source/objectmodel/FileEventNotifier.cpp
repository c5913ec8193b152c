/*
 * Holds an event type and a file name, the only state that copying and assignment transfer.
 */
#include "FileEventNotifier.h"

namespace kalvex {

FileEventNotifier::FileEventNotifier()
{
    LoadTemplate(QString(), false);
}

// The base is built afresh, so nothing of the source's Node part is taken over.
FileEventNotifier::FileEventNotifier(const FileEventNotifier &cOther)
    : Node(), m_eType(cOther.m_eType), m_sFileName(cOther.m_sFileName)
{
}

FileEventNotifier &FileEventNotifier::operator=(const FileEventNotifier &cOther)
{
    m_eType = cOther.m_eType;
    m_sFileName = cOther.m_sFileName;
    return *this;
}

FileEventNotifier::~FileEventNotifier() = default;

} // namespace kalvex
