#pragma once
/// \file KPqxIO.h
/// Input and output objects: the I/O base, importers and exporters.

#include "fileio/KPqxExporter.h"
#include "fileio/KPqxIOBase.h"
#include "fileio/KPqxIOSettings.h"
#include "fileio/KPqxImporter.h"
