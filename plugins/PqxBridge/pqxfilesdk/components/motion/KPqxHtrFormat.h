#pragma once
/// \file KPqxHtrFormat.h
/// The HTR motion-capture reader and writer.

#include "motion/KPqxReaderHtr.h"
#include "motion/KPqxWriterHtr.h"
