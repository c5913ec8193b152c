#pragma once
// The translator's built-in self-test: seven cases that drive the exporter, the export
// options, the mesh importer and the mesh, material and texture channel exporters on small
// hand-built scenes, from the test menu or from a replayed command.

#include "AttributeInstance.h"
#include "UnitTest.h"

#include <QtCore/QString>

namespace kalvex {

/// Made once in test mode; its constructor adds one entry per case to the menu "UnitTest",
/// submenu "Pqx". A menu entry records "PluginTest Pqx<label>", runs the case on the current
/// tester and then logs and shows "Completed Test: Pqx<label>". A command the kernel passes
/// through "nextcommand" whose first word is "PluginTest" runs the case its second word names.
/// A failed check logs "UnitTest assert failed: <expression>" and throws an `Error` pointer
/// out of `Go`; nothing here catches it, and every object of the case is destroyed first.
/// Thread-safety: GUI thread only.
class PqxTester : public UnitTest
{
    KALVEX_DECLARE_CLASS(PqxTester)

public:
    PqxTester();
    ~PqxTester() override;

    /// bVerbose true adds the seven menu entries and runs nothing; false runs the case whose
    /// test name ("Pqx" and the menu label) equals sName exactly.
    void Go(bool bVerbose, const QString &sName) override;

    /// The tester the menu entries run on; null when none exists.
    static PqxTester *Current() { return s_pCurrent; }

protected:
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

private:
    AttributeInstance<QString> m_sCommand{this, QStringLiteral("cmd")};
    /// Set while the constructor connects "cmd": the command then pushed in is an old one.
    bool m_bConnecting = false;
    static PqxTester *s_pCurrent;
};

} // namespace kalvex
