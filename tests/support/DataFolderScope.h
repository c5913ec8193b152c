#pragma once
// The data folder the program reads its shader files from, set for a test's scope.

#include "foundation/DataDirectory.h"

#include <QtCore/QString>

namespace kalvex::test {

/// Reads the shader files from the folder while it lives (the build's output by default, for
/// test programs that define KALVEX_OUTPUT_DIR).
class DataFolderScope
{
public:
#ifdef KALVEX_OUTPUT_DIR
    DataFolderScope() : DataFolderScope(QStringLiteral(KALVEX_OUTPUT_DIR)) {}
#endif
    explicit DataFolderScope(const QString &sFolder) : m_sPrevious(detail::DataDirectory())
    {
        detail::SetDataDirectory(sFolder);
    }
    ~DataFolderScope() { detail::SetDataDirectory(m_sPrevious); }
    DataFolderScope(const DataFolderScope &) = delete;
    DataFolderScope &operator=(const DataFolderScope &) = delete;

private:
    QString m_sPrevious;
};

} // namespace kalvex::test
