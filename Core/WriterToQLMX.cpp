/*
 * Hands each call to a new EncapsulatedWriterToQLMX, so no pass inherits another's state.
 */
#include "Core/WriterToQLMX.h"

#include "Core/EncapsulatedWriterToQLMX.h"

void WriterToQLMX::writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command)
{
    EncapsulatedWriterToQLMX pass;
    pass.writeValue(value, command);
}
