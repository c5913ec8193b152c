// The facts of this Linux machine: "/etc/os-release", uname, the login name, "/proc/cpuinfo",
// "/proc/meminfo", cpufreq and sysconf, and a hidden OpenGL compatibility context.
#include "app/SystemInformation.h"

#include "app/MemoryStatus.h"
#include "objectmodel/ServiceSlot.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QSysInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>
#include <QtGui/QScreen>
#include <QtGui/QSurfaceFormat>

#include <utility>

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace kalvex::detail {
namespace {

constinit SystemInformationSource *s_pInstalledSystemInformationSource = nullptr;

// OpenGL enumerants of the vendors' memory queries and of GLX_MESA_query_renderer.
constexpr GLenum s_eNvidiaDedicatedMemory = 0x9047;
constexpr GLenum s_eAtiTextureFreeMemory = 0x87FC;
constexpr int s_iMesaRendererVideoMemory = 0x8187;

// "KEY=value" or "KEY=\"value\"" lines of os-release.
QMap<QByteArray, QString> ReadOsRelease()
{
    QMap<QByteArray, QString> aValues;
    QFile cFile(QStringLiteral("/etc/os-release"));
    if (!cFile.open(QIODevice::ReadOnly))
        cFile.setFileName(QStringLiteral("/usr/lib/os-release"));
    if (!cFile.isOpen() && !cFile.open(QIODevice::ReadOnly))
        return aValues;
    for (const QByteArray &aLine : cFile.readAll().split('\n'))
    {
        const int iEquals = aLine.indexOf('=');
        if (iEquals <= 0)
            continue;
        QByteArray aValue = aLine.mid(iEquals + 1).trimmed();
        if (aValue.size() >= 2 && (aValue.startsWith('"') || aValue.startsWith('\'')) && aValue.endsWith(aValue[0]))
            aValue = aValue.mid(1, aValue.size() - 2);
        aValues.insert(aLine.left(iEquals).trimmed(), QString::fromUtf8(aValue));
    }
    return aValues;
}

QString LoginName()
{
    struct passwd cEntry {};
    struct passwd *pEntry = nullptr;
    char aBuffer[1024];
    if (getpwuid_r(getuid(), &cEntry, aBuffer, sizeof aBuffer, &pEntry) == 0 && pEntry && pEntry->pw_name)
        return QString::fromLocal8Bit(pEntry->pw_name);
    return qEnvironmentVariable("USER");
}

// The maximum clock of the first processor in MHz from cpufreq, 0 without it.
uint32_t CpufreqMaximumClock()
{
    QFile cFile(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (!cFile.open(QIODevice::ReadOnly))
        return 0;
    return uint32_t(cFile.readAll().trimmed().toULongLong() / 1000); // kHz
}

bool ReadProcessor(MachineFacts &outFacts)
{
    QFile cFile(QStringLiteral("/proc/cpuinfo"));
    if (!cFile.open(QIODevice::ReadOnly))
        return false;
    QSet<QByteArray> aPhysicalIds;
    QMap<QByteArray, QByteArray> aFirst; // the first processor's fields
    for (const QByteArray &aLine : cFile.readAll().split('\n'))
    {
        const int iColon = aLine.indexOf(':');
        if (iColon < 0)
            continue;
        const QByteArray aKey = aLine.left(iColon).trimmed();
        const QByteArray aValue = aLine.mid(iColon + 1).trimmed();
        if (aKey == "physical id")
            aPhysicalIds.insert(aValue);
        if (!aFirst.contains(aKey))
            aFirst.insert(aKey, aValue);
    }
    outFacts.m_iProcessors = uint32_t(aPhysicalIds.isEmpty() ? 1 : aPhysicalIds.size());
    const long iOnline = sysconf(_SC_NPROCESSORS_ONLN);
    outFacts.m_iLogicalProcessors = iOnline > 0 ? uint32_t(iOnline) : 0;
    outFacts.m_sProcessorManufacturer = QString::fromUtf8(aFirst.value("vendor_id", aFirst.value("CPU implementer")));
    outFacts.m_sProcessorName = QString::fromUtf8(aFirst.value("model name", aFirst.value("Processor")));
    outFacts.m_sProcessorDescription = QStringLiteral("%1 Family %2 Model %3 Stepping %4")
                                           .arg(QSysInfo::currentCpuArchitecture(), QString::fromUtf8(aFirst.value("cpu family")),
                                                QString::fromUtf8(aFirst.value("model")), QString::fromUtf8(aFirst.value("stepping")));
    outFacts.m_sProcessorVersion = QStringLiteral("Model %1, Stepping %2")
                                       .arg(QString::fromUtf8(aFirst.value("model")), QString::fromUtf8(aFirst.value("stepping")));
    outFacts.m_iAddressWidth = uint32_t(QSysInfo::WordSize);
    outFacts.m_iCores = aFirst.value("cpu cores").toUInt();
    if (outFacts.m_iCores == 0)
        outFacts.m_iCores = outFacts.m_iLogicalProcessors / std::max<uint32_t>(outFacts.m_iProcessors, 1);
    outFacts.m_iMaxClock = CpufreqMaximumClock();
    if (outFacts.m_iMaxClock == 0)
        outFacts.m_iMaxClock = uint32_t(aFirst.value("cpu MHz").toDouble() + 0.5);
    return true;
}

} // namespace

SystemInformationSource::~SystemInformationSource() = default;

bool SystemInformationSource::ReadMachine(MachineFacts &outFacts)
{
    if (!QFile::exists(QStringLiteral("/proc/meminfo")) || !ReadProcessor(outFacts))
        return false;
    const MemoryStatus cMemory = ReadSystemMemoryStatus();
    if (cMemory.m_iTotalPhysical == 0)
        return false;
    outFacts.m_iTotalPhysicalMemory = cMemory.m_iTotalPhysical;
    outFacts.m_iTotalVirtualMemory = cMemory.m_iTotalVirtual;
    outFacts.m_iTotalPageFile = cMemory.m_iTotalPageFile;
    const QMap<QByteArray, QString> aRelease = ReadOsRelease();
    outFacts.m_sOperatingSystem = aRelease.value("NAME", QSysInfo::kernelType());
    outFacts.m_sOperatingSystemVersion = aRelease.value("VERSION", aRelease.value("VERSION_ID", QSysInfo::kernelVersion()));
    struct utsname cName {};
    if (uname(&cName) == 0)
        outFacts.m_sArchitecture = QString::fromLatin1(cName.machine);
    outFacts.m_sRegisteredUser = LoginName();
    outFacts.m_sLocaleName = QLocale::system().name();
    return true;
}

GraphicsFacts SystemInformationSource::ReadGraphics()
{
    GraphicsFacts cFacts;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return cFacts;
    if (const QScreen *pScreen = QGuiApplication::primaryScreen())
        cFacts.m_sVideoMode = QStringLiteral("%1 x %2, %3 bits")
                                  .arg(pScreen->size().width())
                                  .arg(pScreen->size().height())
                                  .arg(pScreen->depth());
    QSurfaceFormat cFormat = QSurfaceFormat::defaultFormat();
    cFormat.setProfile(QSurfaceFormat::CompatibilityProfile);
    QOffscreenSurface cSurface;
    cSurface.setFormat(cFormat);
    cSurface.create();
    QOpenGLContext cContext;
    cContext.setFormat(cFormat);
    QOpenGLContext *pPrevious = QOpenGLContext::currentContext();
    QSurface *pPreviousSurface = pPrevious ? pPrevious->surface() : nullptr;
    if (!cSurface.isValid() || !cContext.create() || !cContext.makeCurrent(&cSurface))
        return cFacts;
    cFacts.m_bContext = cContext.format().profile() != QSurfaceFormat::CoreProfile;
    cFacts.m_iMajorVersion = cContext.format().majorVersion();
    cFacts.m_iMinorVersion = cContext.format().minorVersion();
    QOpenGLFunctions *pGL = cContext.functions();
    const auto Text = [pGL](GLenum eName) {
        return QString::fromUtf8(reinterpret_cast<const char *>(pGL->glGetString(eName)));
    };
    cFacts.m_sVendor = Text(GL_VENDOR);
    cFacts.m_sRenderer = Text(GL_RENDERER);
    cFacts.m_sVersion = Text(GL_VERSION);
    for (const QByteArray &aExtension : cContext.extensions())
        cFacts.m_aExtensions.append(aExtension);
    // Each vendor query on its own, with the error state cleared before and read after it.
    while (pGL->glGetError() != GL_NO_ERROR)
    {
    }
    GLint aValues[4] = {};
    pGL->glGetIntegerv(s_eNvidiaDedicatedMemory, aValues);
    if (pGL->glGetError() == GL_NO_ERROR)
        cFacts.m_iNvidiaKilobytes = aValues[0];
    pGL->glGetIntegerv(s_eAtiTextureFreeMemory, aValues);
    if (pGL->glGetError() == GL_NO_ERROR)
        cFacts.m_iAtiFreeKilobytes = aValues[0];
    using QueryRendererInteger = int (*)(int, unsigned int *);
    // Mesa's GLX answers the memory of its renderer; other platforms give no such function.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto pQuery = reinterpret_cast<QueryRendererInteger>(cContext.getProcAddress("glXQueryCurrentRendererIntegerMESA")))
        {
            unsigned int iMegabytes = 0;
            if (pQuery(s_iMesaRendererVideoMemory, &iMegabytes) && iMegabytes > 0)
                cFacts.m_iRendererMegabytes = iMegabytes;
        }
    cContext.doneCurrent();
    if (pPrevious && pPreviousSurface)
        pPrevious->makeCurrent(pPreviousSurface);
    return cFacts;
}

SystemInformationSource &SystemInformationSource::Current()
{
    return CurrentService(s_pInstalledSystemInformationSource);
}

SystemInformationSource *SystemInformationSource::Install(SystemInformationSource *pSource)
{
    return std::exchange(s_pInstalledSystemInformationSource, pSource);
}

} // namespace kalvex::detail
