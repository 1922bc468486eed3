/*
 * Hands each call to a new EncapsulatedWriterToJSON with the current indentation, so no pass
 * inherits another's state.
 */
#include "Core/WriterToJSON.h"

#include "Core/EncapsulatedWriterToJSON.h"

void WriterToJSON::writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command)
{
    EncapsulatedWriterToJSON pass;
    pass.setIndentation(m_indentation);
    pass.writeValue(value, command);
}
