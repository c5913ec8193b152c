#include "foundation/ApplicationVersion.h"

namespace kalvex {

QString ApplicationTitle()
{
    // The version text brings its own separator, when it wants one.
    return QStringLiteral("Kalvex") + detail::ApplicationVersion();
}

QString ApplicationVersion()
{
    return detail::ApplicationVersionFolder();
}

QString VersionText()
{
    return detail::ApplicationVersionFolder();
}

} // namespace kalvex

namespace kalvex::detail {
namespace {

QString &VersionText()
{
    static QString s_sVersion;
    return s_sVersion;
}

} // namespace

QString ApplicationVersion()
{
    const QString &sVersion = VersionText();
    return sVersion.isEmpty() ? QStringLiteral(KALVEX_APP_VERSION) : sVersion;
}

void SetApplicationVersion(const QString &sVersion)
{
    VersionText() = sVersion;
}

QString ApplicationVersionFolder()
{
    return ApplicationVersion() + QStringLiteral("-x64");
}

} // namespace kalvex::detail
