// The node exporter base: the object made once, and every failure of the make reported on
// each call.
#include "PqxExportFixture.h"

#include "core/objects/KPqxObject.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kalvex::test::pqxnode {

namespace {

/// Makes an SDK object, or fails in the way the test chose; counts the calls.
class ScriptedNodeExporter : public kalvex::NodeExporter
{
public:
    enum class Outcome
    {
        Object,
        Null,
        KalvexError,
        StandardError,
        Integer
    };

    // The call is counted before the outcome is chosen, so a make that throws or returns null
    // counts just as one that succeeds.
    pqxsdk_2012_0::KPqxObject *DoExport(Node *, PqxExportOptions *) override
    {
        ++m_iCalls;
        switch (m_eOutcome)
        {
        case Outcome::Object:
            return pqxsdk_2012_0::KPqxObject::Create(m_pManager, "made");
        case Outcome::Null:
            return nullptr;
        case Outcome::KalvexError:
            // The Error is thrown as a pointer, so a handler for Error by reference would not
            // match it. The object is on the heap and belongs to whoever catches it.
            throw new Error(QStringLiteral("refused"), Error::ecGeneral, "test", __FILE__, __LINE__);
        case Outcome::StandardError:
            throw std::runtime_error("refused");
        case Outcome::Integer:
            // An int belongs to no exception class, so handlers for standard exceptions or Error
            // pointers let it pass.
            throw 7;
        }
        return nullptr;
    }

    Outcome m_eOutcome = Outcome::Object;
    // Borrowed, and needed only for Outcome::Object, where it goes to Create; set it before Export
    // is called.
    pqxsdk_2012_0::KPqxSdkManager *m_pManager = nullptr;
    int m_iCalls = 0;
};

} // namespace

// The suite is named after the class it tests, in a namespace of its own.
using NodeExporter = PqxExportFixture;

TEST_F(NodeExporter, MakesTheObjectOnceAndReportsEachFailedMakeOnEveryCall)
{
    struct OutcomeRow
    {
        const char *m_pCase;
        ScriptedNodeExporter::Outcome m_eOutcome;
    };
    const OutcomeRow aRows[] = {
        {"an object", ScriptedNodeExporter::Outcome::Object},
        {"null", ScriptedNodeExporter::Outcome::Null},
        {"an Error pointer", ScriptedNodeExporter::Outcome::KalvexError},
        {"a standard exception", ScriptedNodeExporter::Outcome::StandardError},
        {"an integer", ScriptedNodeExporter::Outcome::Integer},
    };
    auto pNode = std::make_unique<Node>();
    pNode->SetName(QStringLiteral("cube"));
    // The line names the class and the node but not the kind of failure, so one text serves all
    // four failing rows.
    const QString sFailure =
        QStringLiteral("Fatal error exporting: %1 - cube\n").arg(pNode->RuntimeClass()->DisplayName());
    for (const OutcomeRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        m_cLog.Clear();
        // A new context for each row, so a problem flag set by one row cannot satisfy the next.
        auto pContext =
            std::unique_ptr<PqxExportOptions>(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
        ScriptedNodeExporter cExporter;
        cExporter.m_eOutcome = cRow.m_eOutcome;
        cExporter.m_pManager = Manager();
        const bool bMakes = cRow.m_eOutcome == ScriptedNodeExporter::Outcome::Object;
        pqxsdk_2012_0::KPqxObject *pFirst = cExporter.Export(pNode.get(), pContext.get());
        // The second call tells a kept object from a repeated make: the object row stays at one
        // DoExport call and returns the same pointer, while a failing row runs DoExport again and
        // reaches two.
        pqxsdk_2012_0::KPqxObject *pSecond = cExporter.Export(pNode.get(), pContext.get());
        EXPECT_EQ(pFirst != nullptr, bMakes);
        EXPECT_EQ(pSecond, pFirst);
        EXPECT_EQ(cExporter.m_iCalls, bMakes ? 1 : 2);
        EXPECT_EQ(pContext->m_bProblems, !bMakes);
        EXPECT_EQ(m_cLog.Text(), bMakes ? QString() : PqxLogLines({sFailure, sFailure}));
        if (pFirst)
            pFirst->Destroy(false, false);
    }
    // The base makes nothing.
    auto pContext = std::unique_ptr<PqxExportOptions>(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
    // Within this namespace the plain name NodeExporter is the fixture alias, so the class under
    // test needs its full name.
    kalvex::NodeExporter cBase;
    EXPECT_EQ(cBase.Export(pNode.get(), pContext.get()), nullptr);
    EXPECT_TRUE(pContext->m_bProblems);
}

} // namespace kalvex::test::pqxnode
