// libFuzzer target of the attribute layout templates: arbitrary bytes are read as a template
// file (Template::Load) and applied to a node with one attribute of each kind that handles
// parameters (Template::Apply), with and without translation and value notification.
// Errors raised by an attribute's parameter handling end as Error objects; a crash, a
// sanitizer report or any other exception is a finding.
#include "AttributeBoolCollection.h"
#include "AttributeEnumeration.h"
#include "AttributeFilename.h"
#include "AttributeFloatRange.h"
#include "EventGate.h"
#include "FuzzHarness.h"
#include "Template.h"

namespace {

// The attribute identifiers are those of the seeds (the golden files of the template tests).
class FuzzNode : public kalvex::Node
{
public:
    FuzzNode()
        : m_cCount(this, QStringLiteral("count")), m_cStrength(this, QStringLiteral("strength"), 0.0f, 1.0f, 100.0f, 1),
          m_cMode(this, QStringLiteral("mode")), m_cFlags(this, QStringLiteral("flags")),
          m_cLabel(this, QStringLiteral("label")), m_cFile(this, QStringLiteral("file"), true),
          m_cHidden(this, QStringLiteral("hidden")), m_cLink(this, QStringLiteral("link")), m_cGate(this, QString())
    {
        m_cMode << "Soft" << "Hard";
        m_cFlags.AddBool(QStringLiteral("first"), true);
    }

    kalvex::AttributeInstance<int> m_cCount;
    kalvex::AttributeFloatRange m_cStrength;
    kalvex::AttributeEnumeration m_cMode;
    kalvex::AttributeBoolCollection m_cFlags;
    kalvex::AttributeInstance<QString> m_cLabel;
    kalvex::AttributeFilename m_cFile;
    kalvex::AttributeInstance<bool> m_cHidden;
    kalvex::AttributePointer<kalvex::Node> m_cLink;
    kalvex::EventGate m_cGate;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-template-fuzz-%2.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    // The last byte picks translation and notification, so both paths are covered.
    const uint8_t iMode = iSize ? pData[iSize - 1] : 0;
    kalvex::Template cTemplate(fuzz::InputFile(), (iMode & 2) != 0);
    FuzzNode cNode;
    FuzzNode cTarget;
    cNode.m_cLink = &cTarget;
    try
    {
        if (cTemplate.Load(fuzz::InputFile()))
            cTemplate.Apply(cNode, (iMode & 1) != 0);
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    return 0;
}
