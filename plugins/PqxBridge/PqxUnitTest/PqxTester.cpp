#include "PqxTester.h"

#include "PqxTestCases.h"

#include "Kernel.h"

#include <QtCore/QStringList>

#include <array>

namespace kalvex {

PqxTester *PqxTester::s_pCurrent = nullptr;

namespace {

/// One case: its menu label (the test name is "Pqx" and the label) and its body.
struct PqxTestCase
{
    const char *m_pLabel;
    void (*m_pBody)();
};

/// Menu order, which is also the order names are compared in.
constexpr std::array<PqxTestCase, 7> s_aPqxTestCases = {{
    {"Exporter", &pqxselftest::ExporterCase},
    {"ImportMesh", &pqxselftest::ImportMeshCase},
    {"ExportMesh", &pqxselftest::ExportMeshCase},
    {"ExporterOpts", &pqxselftest::ExporterOptsCase},
    {"ExportMaterial", &pqxselftest::ExportMaterialCase},
    {"ExportTextureLayer", &pqxselftest::ExportTextureLayerCase},
    {"ExportFlattenedTextureLayer", &pqxselftest::ExportFlattenedTextureLayerCase},
}};

QString PqxTestName(const char *pLabel)
{
    return QStringLiteral("Pqx") + QLatin1String(pLabel);
}

/// The menu entry of case i: recorded so that a played script repeats it, run on the current
/// tester, then told. A failed check's error leaves before the last line is written.
template <size_t i>
void RunPqxTestFromMenu()
{
    const char *pLabel = s_aPqxTestCases[i].m_pLabel;
    Kernel()->RecordCommand(QStringLiteral("PluginTest %1%2").arg(QStringLiteral("Pqx"), QLatin1String(pLabel)));
    const QString sName = PqxTestName(pLabel);
    if (PqxTester *pTester = PqxTester::Current())
        pTester->Go(false, sName);
    const QString sDone = QStringLiteral("Completed Test: %1").arg(sName);
    Kernel()->Log(sDone + QLatin1Char('\n'));
    Kernel()->SetStatus(Kernel::stNormal, sDone);
}

constexpr std::array<void (*)(), 7> s_aPqxMenuCallbacks = {
    &RunPqxTestFromMenu<0>, &RunPqxTestFromMenu<1>, &RunPqxTestFromMenu<2>, &RunPqxTestFromMenu<3>,
    &RunPqxTestFromMenu<4>, &RunPqxTestFromMenu<5>, &RunPqxTestFromMenu<6>,
};

} // namespace

PqxTester::PqxTester()
{
    // Connecting pushes the kernel's last command into "cmd"; that one is not run again.
    m_bConnecting = true;
    m_sCommand.Connect(Kernel()->m_sNextCommand);
    m_bConnecting = false;
    Go(true, QString());
    s_pCurrent = this;
}

PqxTester::~PqxTester()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void PqxTester::Go(bool bVerbose, const QString &sName)
{
    if (bVerbose)
    {
        const int iNoPosition = -1;
        for (size_t i = 0; i < s_aPqxTestCases.size(); ++i)
            Kernel()->AddCallbackMenuItem(QStringLiteral("UnitTest"), QStringLiteral("Pqx"),
                                          QLatin1String(s_aPqxTestCases[i].m_pLabel), s_aPqxMenuCallbacks[i],
                                          QString(), iNoPosition, iNoPosition, false);
        return;
    }
    for (const PqxTestCase &cCase : s_aPqxTestCases)
        if (sName == PqxTestName(cCase.m_pLabel))
            cCase.m_pBody();
}

void PqxTester::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute != &m_sCommand || eType != etValueChanged || m_bConnecting)
        return;
    // Every blank separates two words, so two blanks in a row leave an empty second word.
    const QStringList aWords = m_sCommand.Value().split(QLatin1Char(' '));
    if (aWords.value(0) == QLatin1String("PluginTest"))
        Go(false, aWords.value(1));
}

} // namespace kalvex
