#pragma once

#include <dirent.h>

#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <vector>

namespace Platform {

// The entries of one open folder, read with getdents64 into a buffer that
// the walk hands on to the next folder it lists. The C library's directory
// stream takes and frees 32 KiB for every folder, and with other threads
// at work each free gave the memory back to the system and each listing
// took it again, which stopped every processor running the program to
// flush its address mappings, twice for each folder of a walk.
class FolderListing {
public:
    using Buffers = std::vector<std::unique_ptr<char[]>>;

    // Takes the folder's descriptor, closed with the listing, and a buffer
    // of the spare ones (or a new one).
    FolderListing(int descriptor, Buffers& spare);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    int descriptor() const { return m_descriptor; }
    // The next entry, "." and ".." among them; none at the end, or on a
    // failure with errno set (0 at the end).
    const struct dirent64* next();
    // Gives the buffer back to the spare ones; the listing reads no more.
    void returnBuffer(Buffers& spare);

    // Lists the folder at the path (links followed) into a buffer this
    // thread keeps for its listings, without examining it: `each(entry)` for
    // every entry but "." and "..". False, with errno set, when the folder
    // cannot be opened; a failure while reading ends the entries.
    template <typename Each> static bool eachEntryOf(const char* path, Each each)
    {
        const int descriptor = open(path, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        Buffers& spare = threadSpareBuffers();
        FolderListing listing(descriptor, spare);
        while (const struct dirent64* entry = listing.next()) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                each(*entry);
        }
        listing.returnBuffer(spare);
        return true;
    }

private:
    static Buffers& threadSpareBuffers();

    static constexpr size_t BufferSize = 32 * 1024;

    int m_descriptor = -1;
    std::unique_ptr<char[]> m_buffer;
    ssize_t m_length = 0;
    ssize_t m_position = 0;
};

} // namespace Platform
