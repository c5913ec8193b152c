#pragma once
// The facts about this computer that matter to the program (operating system, memory,
// processor, graphics card, graphics memory and driver) and the plain-text report made of
// them. The facts come from a replaceable source, so that the report and the graphics rules
// are tested with known machines. Thread-safety: GUI thread only (gathering makes an OpenGL
// context current and may show a message box).

#include <QtCore/QByteArrayList>
#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

/// What the operating system says about the machine. Figures it does not give stay 0.
struct MachineFacts
{
    QString m_sOperatingSystem;
    QString m_sOperatingSystemVersion;
    QString m_sArchitecture;
    QString m_sRegisteredUser;
    QString m_sLocaleName; ///< the system locale, such as "de_DE"
    uint32_t m_iServicePackMajor = 0;
    uint32_t m_iServicePackMinor = 0;
    uint32_t m_iDomainRole = 0;
    uint64_t m_iTotalPhysicalMemory = 0;
    uint64_t m_iTotalVirtualMemory = 0;
    uint64_t m_iTotalPageFile = 0;
    uint32_t m_iProcessors = 0;
    uint32_t m_iLogicalProcessors = 0;
    QString m_sProcessorManufacturer;
    QString m_sProcessorName;
    QString m_sProcessorDescription;
    QString m_sProcessorVersion;
    uint32_t m_iAddressWidth = 0;
    uint32_t m_iCores = 0;
    uint32_t m_iMaxClock = 0; ///< MHz
};

/// What an OpenGL compatibility context of the default format says.
struct GraphicsFacts
{
    bool m_bContext = false; ///< a compatibility context could be made current
    int m_iMajorVersion = 0;
    int m_iMinorVersion = 0;
    QString m_sVendor;   ///< GL_VENDOR
    QString m_sRenderer; ///< GL_RENDERER
    QString m_sVersion;  ///< GL_VERSION
    QString m_sVideoMode; ///< the primary screen's size and colour depth
    QByteArrayList m_aExtensions;
    long long m_iNvidiaKilobytes = -1;    ///< dedicated memory (0x9047), −1 when the query failed
    long long m_iAtiFreeKilobytes = -1;   ///< free texture memory (0x87FC), −1 when it failed
    long long m_iRendererMegabytes = -1;  ///< GLX_MESA_query_renderer's video memory, −1 when absent
    /// The driver versions the vendors' own records give, empty when there are none (this
    /// system keeps no such records; a test source may give them).
    QString m_sNvidiaRecordedVersion;
    QString m_sAtiRecordedVersion;
};

/// Where the facts come from. The built-in source reads this Linux machine.
class SystemInformationSource
{
public:
    virtual ~SystemInformationSource();
    /// False when "/proc/meminfo" or "/proc/cpuinfo" cannot be read.
    virtual bool ReadMachine(MachineFacts &outFacts);
    /// Makes a hidden compatibility context current and asks it; `m_bContext` false without one.
    virtual GraphicsFacts ReadGraphics();

    static SystemInformationSource &Current();
    /// Makes the source current (null: the built-in one) and returns the previous one.
    static SystemInformationSource *Install(SystemInformationSource *pSource);
};

class SystemInformation
{
public:
    SystemInformation();

    /// Gathers every fact: 0 on success, 1 when the machine could not be read (after the
    /// critical box "Query for Processor data failed."). May be called again after a failure.
    int Gather();
    /// The report, gathering first unless gathered; the failure text when gathering fails.
    QString Report();

    const QString &CardName() const { return m_sCardName; }
    const QString &DriverVersion() const { return m_sDriverVersion; }
    bool NvidiaRegistryVersion() const { return m_bNvidiaRegistryVersion; }
    bool AtiRegistryVersion() const { return m_bAtiRegistryVersion; }
    long long VideoMemory() const { return m_iVideoMemory; }
    bool Gathered() const { return m_bGathered; }
    const QString &Caption() const { return m_sCaption; }
    const QString &DriverName() const { return m_sDriverName; }
    /// The OpenGL facts of the last gathering.
    const GraphicsFacts &Graphics() const { return m_cGraphics; }

    /// The process-wide object: built while the library loads (without reading anything), it
    /// gathers on its first report, which sets the kernel's graphics memory figure.
    static SystemInformation &ProcessWide();
    /// The report's text when gathering fails.
    static QString FailureText();

private:
    void ReadGraphics();
    void ReadNvidia();
    void OverrideVideoMemory();

    MachineFacts m_cMachine;
    uint32_t m_iLanguage = 0;
    QString m_sCardName;
    QString m_sCaption;
    QString m_sDriverName;
    QString m_sDriverVersion;
    QString m_sVideoMode;
    bool m_bAtiRegistryVersion = false;
    bool m_bNvidiaRegistryVersion = true;
    long long m_iVideoMemory = 0;
    bool m_bGathered = false;
    GraphicsFacts m_cGraphics;

    static SystemInformation s_cProcessWide;
};

} // namespace kalvex::detail
