#pragma once
/// \file KPqxObjectTypeTable.h
/// The object types a version-7 file holds, with their counts; the definitions section builds
/// it and the later sections consult it. Empty until that section fills it.

namespace pqxsdk_2012_0 {

class KPqxObjectTypeTable
{
};

} // namespace pqxsdk_2012_0
