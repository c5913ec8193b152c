/*
 * Checks a COLLADA text against a schema found on the machine and returns the problems as text,
 * where an empty result means valid. The first check locates the schema through the package
 * manager, sets up the catalog and parses the schema; later checks reuse it. A failed load is kept
 * too, so each later call returns the same reason without trying again. One lock is held for the
 * whole check, so loading and validating run one at a time.
 */
#include "ColladaSchema.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace pqxsdk_2012_0::test {

namespace {

const char *const cColladaSchemaPackage = "opencollada-tools";
// The leading slash makes the suffix match a whole file name, so a longer name that merely ends
// the same way is passed over.
const char *const cColladaSchemaFileName = "/collada_schema_1_4_1.xsd";

// Both the schema parser and the validator report here; the first argument must be the std::string
// registered with the callback. A line end is added only when the message lacks one.
void AppendSchemaMessage(void *pMessages, xmlErrorPtr pError)
{
    if (!pError || !pError->message)
        return;
    auto &lMessages = *static_cast<std::string *>(pMessages);
    lMessages += "line " + std::to_string(pError->line) + ": " + pError->message;
    if (lMessages.back() != '\n')
        lMessages += '\n';
}

/// The schema file of the package, found among the files dpkg lists for it.
std::string FindColladaSchemaFile()
{
    const std::string lCommand = std::string("dpkg -L ") + cColladaSchemaPackage + " 2>/dev/null";
    // The deleter closes the pipe on every way out, including the early return on a match.
    std::unique_ptr<FILE, int (*)(FILE *)> lList(popen(lCommand.c_str(), "r"), &pclose);
    if (!lList)
        return "";
    const std::string lSuffix = cColladaSchemaFileName;
    char lLine[4096];
    while (std::fgets(lLine, sizeof(lLine), lList.get())) {
        std::string lPath(lLine);
        // The line end kept by fgets has to go, or the suffix would not match and the path could
        // not be opened.
        while (!lPath.empty() && (lPath.back() == '\n' || lPath.back() == '\r'))
            lPath.pop_back();
        // The length is compared first because the unsigned subtraction would wrap for a path
        // shorter than the suffix.
        if (lPath.size() >= lSuffix.size() && lPath.compare(lPath.size() - lSuffix.size(), lSuffix.size(), lSuffix) == 0)
            return lPath;
    }
    return "";
}

/// The parsed schema, or why there is none; made on first use and kept for the program's life.
struct LoadedColladaSchema
{
    xmlSchemaPtr mSchema = nullptr;
    std::string mProblem;

    LoadedColladaSchema()
    {
        const std::string lFile = FindColladaSchemaFile();
        if (lFile.empty()) {
            mProblem = std::string("the COLLADA 1.4.1 schema was not found; install ") + cColladaSchemaPackage;
            return;
        }
        // Imports by web address resolve through the catalog and never reach the network.
        xmlInitializeCatalog();
        xmlCatalogSetDefaults(XML_CATA_ALLOW_ALL);
        if (xmlLoadCatalog(PQX_SCHEMA_CATALOG) != 0) {
            mProblem = std::string("the catalog ") + PQX_SCHEMA_CATALOG + " could not be loaded";
            return;
        }
        // The catalog and this loader must be in place before the schema is parsed, as parsing is
        // what resolves its imports. The loader is set for the whole process, so it affects other
        // libxml2 use in the same program.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        xmlSchemaParserCtxtPtr lParser = xmlSchemaNewParserCtxt(lFile.c_str());
        if (!lParser) {
            mProblem = "no schema parser for " + lFile;
            return;
        }
        std::string lMessages;
        xmlSchemaSetParserStructuredErrors(lParser, &AppendSchemaMessage, &lMessages);
        mSchema = xmlSchemaParse(lParser);
        xmlSchemaFreeParserCtxt(lParser);
        xmlResetLastError();
        if (!mSchema)
            mProblem = "the schema " + lFile + " could not be parsed:\n" + lMessages;
    }
};

// The static is built on the first call rather than at program start, so a program that checks no
// document never runs dpkg.
LoadedColladaSchema &ColladaSchemaOnce()
{
    static LoadedColladaSchema s_cSchema;
    return s_cSchema;
}

std::mutex s_cColladaSchemaLock;

} // namespace

std::string ColladaSchemaErrors(const std::string &pText)
{
    std::lock_guard<std::mutex> lGuard(s_cColladaSchemaLock);
    LoadedColladaSchema &lLoaded = ColladaSchemaOnce();
    if (!lLoaded.mSchema)
        return lLoaded.mProblem;
    std::string lMessages;
    // The name only labels the text in memory; no such file is opened.
    xmlDocPtr lDocument = xmlReadMemory(pText.data(), int(pText.size()), "document.dae", nullptr, XML_PARSE_NONET);
    if (!lDocument) {
        xmlResetLastError();
        return "the document is not well-formed XML";
    }
    xmlSchemaValidCtxtPtr lValidator = xmlSchemaNewValidCtxt(lLoaded.mSchema);
    if (!lValidator) {
        xmlFreeDoc(lDocument);
        return "no schema validator";
    }
    xmlSchemaSetValidStructuredErrors(lValidator, &AppendSchemaMessage, &lMessages);
    const int lResult = xmlSchemaValidateDoc(lValidator, lDocument);
    xmlSchemaFreeValidCtxt(lValidator);
    xmlFreeDoc(lDocument);
    // A nonzero result without any message would otherwise return an empty string, which callers
    // read as valid.
    if (lResult != 0 && lMessages.empty())
        lMessages = "the validator failed (" + std::to_string(lResult) + ")";
    // libxml2 keeps a copy of the last error until the next one; none outlives the check, so
    // tests that count memory blocks afterwards see none of it freed.
    xmlResetLastError();
    return lMessages;
}

} // namespace pqxsdk_2012_0::test
