#pragma once
// The paint layer plug-in's self-test: create, select and delete a mask on the active paint
// layer from the test menu or from a replayed command.

#include "AttributeInstance.h"
#include "UnitTest.h"

#include <QtCore/QString>

namespace kalvex {

/// Made once in test mode; its three menu commands record "PluginTest Strata Sheet<Test>",
/// run the test on the current tester and log "Completed Test: Strata Sheet<Test>". A command
/// the kernel passes on through "nextcommand" whose first word is "PluginTest" runs the test
/// the rest of the command names.
/// Thread-safety: GUI thread only.
class StratasheetTester : public UnitTest
{
    KALVEX_DECLARE_CLASS(StratasheetTester)

public:
    StratasheetTester();
    ~StratasheetTester() override;

    /// bVerbose true places the three menu items; false runs the test of that full name.
    void Go(bool bVerbose, const QString &sName) override;

    /// The tester the menu commands run on; null when none exists.
    static StratasheetTester *Current() { return s_pCurrent; }
    /// The number the next mask is named with.
    static int s_iMaskCounter;

    static constexpr const char *s_pSection = "Strata Sheet";

protected:
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;

private:
    static void CreateMask();
    static void SelectMask();
    static void DeleteMask();

    AttributeInstance<QString> m_sCommand{this, QStringLiteral("cmd")};
    /// Set while the constructor connects "cmd": the command then pushed in is an old one.
    bool m_bConnecting = false;
    static StratasheetTester *s_pCurrent;
};

} // namespace kalvex
