/*
 * Supplies fixed machine and graphics facts to code that asks for system information. The
 * constructor fills in both sets of facts and then installs the object in place of the current
 * source, which the destructor puts back. Objects that overlap must therefore be destroyed in
 * reverse order. A test may change the public fields at any time, and the next read returns the
 * new values.
 */
#pragma once
// A machine given by the test (a Debian desktop with Mesa's llvmpipe), installed as the
// source of system information while it lives.

#include "app/SystemInformation.h"

namespace kalvex::test {

// A machine given by the test; counts how often it is read.
class KnownMachine : public detail::SystemInformationSource
{
public:
    KnownMachine()
    {
        m_cMachine.m_sOperatingSystem = QStringLiteral("Debian GNU/Linux");
        m_cMachine.m_sOperatingSystemVersion = QStringLiteral("12 (bookworm)");
        m_cMachine.m_sArchitecture = QStringLiteral("x86_64");
        m_cMachine.m_sRegisteredUser = QStringLiteral("artist");
        m_cMachine.m_sLocaleName = QStringLiteral("de_DE");
        // 17179869184 is 16384 x 1048576. The added 1048575 bytes are one short of another
        // megabyte, so rounding up would show as 16385.
        m_cMachine.m_iTotalPhysicalMemory = 17179869184ULL + 1048575; // 16384 MB, rounded down
        m_cMachine.m_iTotalVirtualMemory = 1ULL << 47;
        m_cMachine.m_iProcessors = 1;
        m_cMachine.m_iLogicalProcessors = 8;
        m_cMachine.m_sProcessorManufacturer = QStringLiteral("GenuineIntel");
        m_cMachine.m_sProcessorName = QStringLiteral("Test CPU @ 3.00GHz");
        m_cMachine.m_sProcessorDescription = QStringLiteral("x86_64 Family 6 Model 158 Stepping 10");
        m_cMachine.m_sProcessorVersion = QStringLiteral("Model 158, Stepping 10");
        m_cMachine.m_iAddressWidth = 64;
        m_cMachine.m_iCores = 4;
        m_cMachine.m_iMaxClock = 4700;
        m_cGraphics.m_bContext = true;
        m_cGraphics.m_iMajorVersion = 4;
        m_cGraphics.m_iMinorVersion = 5;
        m_cGraphics.m_sVendor = QStringLiteral(" Mesa ");
        m_cGraphics.m_sRenderer = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
        m_cGraphics.m_sVersion = QStringLiteral("4.5 (Compatibility Profile) Mesa 22.3.6");
        m_cGraphics.m_sVideoMode = QStringLiteral("1280 x 1024, 24 bits");
        m_cGraphics.m_iRendererMegabytes = 3072;
        // Installed last, once all facts are filled in. The previous source is remembered but not
        // owned.
        m_pPrevious = Install(this);
    }
    ~KnownMachine() override { Install(m_pPrevious); }

    bool ReadMachine(detail::MachineFacts &outFacts) override
    {
        // Failed reads count too; ReadGraphics is not counted.
        ++m_iReads;
        // An unreadable machine leaves outFacts untouched.
        if (!m_bReadable)
            return false;
        outFacts = m_cMachine;
        return true;
    }
    detail::GraphicsFacts ReadGraphics() override { return m_cGraphics; }

    detail::MachineFacts m_cMachine;
    detail::GraphicsFacts m_cGraphics;
    bool m_bReadable = true;
    int m_iReads = 0;

private:
    SystemInformationSource *m_pPrevious;
};

} // namespace kalvex::test
