/*
 * Hands a byte count to the platform's formatter and returns its text.
 */
#include "Core/NSStringFileSize.h"

#include "Platform/Foundation/ByteCountFormatter.h"

QString NSStringFileSize::convertToStringFromFileSize(uint64_t fileSize)
{
    return Platform::ByteCountFormatter::stringFromByteCount(fileSize);
}
