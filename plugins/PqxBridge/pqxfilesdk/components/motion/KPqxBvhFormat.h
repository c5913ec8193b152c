#pragma once
/// \file KPqxBvhFormat.h
/// The BVH motion-capture reader and writer.

#include "motion/KPqxReaderBvh.h"
#include "motion/KPqxWriterBvh.h"
