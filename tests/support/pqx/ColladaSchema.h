#pragma once
// Validation of saved COLLADA documents against the 1.4.1 schema that Debian's opencollada-tools
// installs. The schema is parsed once per test program and reused for every document; the web
// schemas it imports are mapped to local copies by an XML catalog, so no network is touched.
#include <string>

namespace pqxsdk_2012_0::test {

/// Empty when the document text is valid against the COLLADA 1.4.1 schema, else the
/// validator's messages, one a line (or why the schema could not be loaded).
std::string ColladaSchemaErrors(const std::string &pText);

} // namespace pqxsdk_2012_0::test
