/*
 * Steps through the raw directory records of an open folder, refilling one buffer from the kernel
 * once its records are used up. The buffer is taken from a list of spare ones and goes back
 * through returnBuffer(), so the next listing that uses the list need not allocate.
 */
#include "Platform/Foundation/FolderListing.h"

#include <cerrno>
#include <unistd.h>

namespace Platform {

FolderListing::FolderListing(int descriptor, Buffers& spare)
    : m_descriptor(descriptor)
{
    if (spare.empty()) {
        m_buffer = std::make_unique_for_overwrite<char[]>(BufferSize);
    } else {
        m_buffer = std::move(spare.back());
        spare.pop_back();
    }
}

FolderListing::~FolderListing()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

const struct dirent64* FolderListing::next()
{
    if (!m_buffer) {
        errno = 0;
        return nullptr;
    }
    if (m_position >= m_length) {
        const ssize_t read = getdents64(m_descriptor, m_buffer.get(), BufferSize);
        if (read <= 0) {
            if (read == 0)
                errno = 0;
            return nullptr;
        }
        m_length = read;
        m_position = 0;
    }
    // The entry points into the buffer: it holds until a later call refills it or the buffer is
    // gone.
    const auto* entry = reinterpret_cast<const struct dirent64*>(m_buffer.get() + m_position);
    m_position += entry->d_reclen;
    return entry;
}

FolderListing::Buffers& FolderListing::threadSpareBuffers()
{
    // One a thread at a time, unless an entry's handling lists another
    // folder.
    thread_local Buffers spare;
    return spare;
}

void FolderListing::returnBuffer(Buffers& spare)
{
    if (m_buffer)
        spare.push_back(std::move(m_buffer));
}

} // namespace Platform
