#pragma once
// The brush states of the brushes file, read from the fuzz input as one record.

#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "FuzzRecordRead.h"

namespace fuzz {

/// Reads the stored brush states from the input file, then drops every state and every tool
/// registered after the first iRegistered, so the next input starts from the same registry.
inline void ReadBrushStates(unsigned iRegistered)
{
    struct States
    {
        void Serialize(kalvex::Stream &cStream) { kalvex::BrushOperation::SerializeConfigurationStates(cStream); }
    };
    {
        kalvex::XStream cStream;
        States cStates;
        ReadRecordRaised(cStream, cStates);
    }
    kalvex::BrushOperation::s_aConfigurationStates.clear();
    for (unsigned i = iRegistered; i < kalvex::BrushOperation::ConfigurationCount(); ++i)
        delete kalvex::BrushOperation::Configuration(i);
    kalvex::BrushOperation::s_aConfigurations.SetItemCount(iRegistered);
}

} // namespace fuzz
