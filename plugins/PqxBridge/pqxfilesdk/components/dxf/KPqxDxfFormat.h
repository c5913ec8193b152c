#pragma once
/// \file KPqxDxfFormat.h
/// The DXF reader and writer.

#include "dxf/KPqxReaderDxf.h"
#include "dxf/KPqxWriterDxf.h"
