#pragma once
/// \file KPqxColladaFormat.h
/// The COLLADA reader and writer.

#include "collada/KPqxReaderCollada.h"
#include "collada/KPqxWriterCollada.h"
