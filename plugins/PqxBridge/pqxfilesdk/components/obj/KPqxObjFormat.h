#pragma once
/// \file KPqxObjFormat.h
/// The OBJ reader and writer.

#include "obj/KPqxReaderObj.h"
#include "obj/KPqxWriterObj.h"
