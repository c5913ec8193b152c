#pragma once
/// \file KPqxDefinitionsSection.h
/// The "Definitions" section of a native file: a "Version", then one
/// "ObjectType" field per declared type whose block holds its "Count" and its
/// "PropertyTemplate" blocks (each the property block of a template object of
/// the class it names).

#include "readers/KPqxReaderNative7Data.h"

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxSdkManager;
class KPqxStatistics;

namespace KPqxDefinitionsSection {

/// Opens the main section, adds one item per "ObjectType" with its "Count"
/// (below 0 read as 0; names as written, duplicates kept), then rewinds and
/// closes the section. False when the section cannot be opened.
bool GatherStatistics(KPqxFile &pFile, KPqxStatistics &pStatistics);

/// The declared type names in file order, read in the open main section: each
/// is offered to the list (which answers false for a name it holds already);
/// the "PropertyTemplate" blocks of an accepted type become class templates,
/// each filled by the property reader. Without the reader (version 5) no block
/// below an "ObjectType" is entered.
void ReadObjectTypes(KPqxFile &pFile, const std::function<bool(const KString &)> &pAcceptType,
                     KPqxSdkManager *pManager = nullptr, KPqxClassTemplateMap *pTemplates = nullptr,
                     const std::function<void(KPqxObject *)> &pReadProperties = {});

/// "Character" read as "Constraint".
KString RenamedType(const char *pType);

} // namespace KPqxDefinitionsSection

} // namespace pqxsdk_2012_0
