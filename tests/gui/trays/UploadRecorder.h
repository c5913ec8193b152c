#pragma once
// The community browser as the trays' uploads see it: what it was handed.

#include "support/StubBrowser.h"

#include <QtCore/QStringList>

namespace kalvex::test {

class UploadRecorder : public StubBrowser
{
public:
    UploadRecorder() { m_bAvailable = true; }
    bool UploadFiles(const QStringList &aFiles, FileType eKind) override
    {
        m_aUploads << QStringLiteral("%1:%2").arg(int(eKind)).arg(aFiles.join(QLatin1Char(',')));
        return true;
    }
    QStringList m_aUploads;
};

} // namespace kalvex::test
