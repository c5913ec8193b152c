#pragma once
/// \file KPqx3dsFormat.h
/// The 3DS reader and writer.

#include "3ds/reader/KPqxReader3ds.h"
#include "3ds/writer/KPqxWriter3ds.h"
