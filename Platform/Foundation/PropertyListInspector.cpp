/*
 * Decides from the raw bytes whether a property list keeps to the depth and node limits, without
 * building any value. The eight-byte signature picks the scanner: BinaryWalk follows references
 * from the top object and stores a cost, a depth and a state per object, while XmlScan moves one
 * pointer through the text and counts tags. Both serve a single call and point into the caller's
 * bytes, which must outlive them. Either stops at the first thing it refuses.
 */
#include "Platform/Foundation/PropertyListInspector.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Platform {

namespace {

constexpr qsizetype kTrailerSize = 32;

// Big-endian unsigned number of n bytes, read as libplist reads it: of more
// than eight bytes the last eight count.
uint64_t readUnsigned(const uchar* at, unsigned n)
{
    if (n > 8) {
        at += n - 8;
        n = 8;
    }
    uint64_t value = 0;
    for (unsigned i = 0; i < n; ++i)
        value = (value << 8) | at[i];
    return value;
}

// One object of a binary property list: what it is and where its content
// (bytes, or references to other objects) starts.
struct BinaryObject {
    // The marker byte split in two: 0xD3 gives type 0xD0 and count 3.
    uchar type = 0;
    uint64_t count = 0;
    const uchar* content = nullptr;

    bool isContainer() const { return type == 0xA0 || type == 0xC0 || type == 0xD0; }
    // A dictionary has a key reference and a value reference per entry, so a count of 3 gives 6.
    // The doubling cannot wrap where it is used, as contentFits() first holds the count to the
    // bytes left.
    uint64_t references() const { return type == 0xD0 ? 2 * count : (isContainer() ? count : 0); }
};

// Walks the objects reachable from the top object, each once, and adds up
// what libplist would build from them: a shared object counts once per
// reference, a dictionary's keys count like its values.
class BinaryWalk {
public:
    explicit BinaryWalk(const QByteArray& data)
        : m_data(reinterpret_cast<const uchar*>(data.constData()))
        , m_size(uint64_t(data.size()))
    {
    }

    bool isWithinLimits()
    {
        if (!readTrailer())
            return false;
        // Sized by a number from the file, which readTrailer() has already held to MaxNodes.
        m_cost.assign(m_objectCount, 0);
        m_depth.assign(m_objectCount, 0);
        m_state.assign(m_objectCount, Unvisited);
        return walkFrom(m_topObject);
    }

private:
    // Open marks a container whose frame is still on the stack; meeting it again as a child means
    // a cycle.
    enum State : uchar { Unvisited, Open, Done };
    struct Frame {
        uint64_t index;
        BinaryObject object;
        uint64_t next = 0;
        // The container itself counts as one node; add() puts its children on top.
        uint64_t cost = 1;
        int depth = 0;
    };

    bool readTrailer()
    {
        // Room for the eight-byte signature and the trailer; without it the trailer's address
        // could lie before the data.
        if (m_size < 8 + kTrailerSize)
            return false;
        const uchar* trailer = m_data + m_size - kTrailerSize;
        m_offsetSize = trailer[6];
        m_referenceSize = trailer[7];
        m_objectCount = readUnsigned(trailer + 8, 8);
        m_topObject = readUnsigned(trailer + 16, 8);
        const uint64_t tableOffset = readUnsigned(trailer + 24, 8);
        const uint64_t trailerOffset = m_size - kTrailerSize;
        if (m_objectCount == 0 || m_objectCount > PropertyListInspector::MaxNodes || m_offsetSize == 0
            || m_referenceSize == 0 || m_topObject >= m_objectCount || tableOffset < 8 || tableOffset >= trailerOffset)
            return false;
        // Cannot wrap: at most 500,000 objects of at most 255 bytes each. Ten objects with 2-byte
        // offsets need 20 bytes between the table's start and the trailer. Once this holds,
        // header() may read the table slot of any index below m_objectCount unchecked.
        if (m_objectCount * m_offsetSize > trailerOffset - tableOffset)
            return false;
        m_tableOffset = tableOffset;
        return true;
    }

    // The object's header, with the bounds libplist checks; false for an
    // object libplist refuses, or a string holding a NUL character.
    bool header(uint64_t index, BinaryObject& object) const
    {
        const uint64_t offset = readUnsigned(m_data + m_tableOffset + index * m_offsetSize, m_offsetSize);
        // Objects lie before the offset table, so the table's start also serves as the end of the
        // room for their content.
        if (offset >= m_tableOffset)
            return false;
        const uchar* at = m_data + offset;
        const uchar* const end = m_data + m_tableOffset;
        object.type = *at & 0xF0;
        object.count = *at & 0x0F;
        ++at;
        const bool counted = object.type == 0x40 || object.type == 0x50 || object.type == 0x60 || object.isContainer();
        // A low nibble of 15 says that the count follows as an integer of its own: 0x5F 0x10 0x14
        // gives width 1 and count 20.
        if (counted && object.count == 0x0F) {
            if (at >= end || (*at & 0xF0) != 0x10)
                return false;
            const uint64_t width = uint64_t(1) << (*at & 0x0F);
            ++at;
            if (width > uint64_t(end - at))
                return false;
            object.count = readUnsigned(at, unsigned(width));
            at += width;
        }
        object.content = at;
        return contentFits(object, uint64_t(end - at));
    }

    bool contentFits(const BinaryObject& object, uint64_t room) const
    {
        switch (object.type) {
        case 0x00:
            return object.count == 0x08 || object.count == 0x09;
        case 0x10:
        case 0x20:
            // The nibble is a power of two: 3 stands for 8 bytes of content.
            return (uint64_t(1) << object.count) <= room;
        case 0x30:
            return object.count == 3 && room >= 8;
        case 0x40:
            return object.count <= room;
        case 0x50:
            // The length is tested first, so that memchr never runs past the object area.
            return object.count <= room && !std::memchr(object.content, 0, object.count);
        case 0x60:
            // Two bytes per unit. The room is halved rather than the count doubled, since a count
            // taken from the file could overflow.
            return object.count > 0 && object.count <= room / 2 && !holdsNulUnit(object);
        case 0x80:
            return object.count + 1 <= room;
        case 0xA0:
        case 0xC0:
        case 0xD0:
            // Every reference takes at least a byte, so the first test keeps
            // the product below from overflowing.
            return object.count <= room && object.references() * m_referenceSize <= room;
        default:
            return false;
        }
    }

    static bool holdsNulUnit(const BinaryObject& object)
    {
        // Looks at whole units, since a single zero byte is ordinary here: 0x00 0x41 is the letter
        // A.
        for (uint64_t i = 0; i < object.count; ++i) {
            if (object.content[2 * i] == 0 && object.content[2 * i + 1] == 0)
                return true;
        }
        return false;
    }

    // Goes depth first with a stack of its own, so nesting in the data cannot exhaust the thread's
    // stack. A finished object is not walked again; its stored cost is added per reference. If B
    // holds one leaf twice, it costs 3, and a C that holds B twice costs 7.
    bool walkFrom(uint64_t top)
    {
        std::vector<Frame> stack;
        if (!enter(top, stack))
            return false;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.object.references()) {
                const uint64_t child
                    = readUnsigned(frame.object.content + frame.next * m_referenceSize, m_referenceSize);
                ++frame.next;
                if (child >= m_objectCount || m_state[child] == Open)
                    return false; // out of the table, or an object within itself
                if (m_state[child] == Unvisited && !enter(child, stack))
                    return false;
                // Done here means a leaf just settled or an object finished earlier. A container
                // just entered is Open and is added when its frame is popped. The parent is
                // fetched anew because enter() may have pushed a frame, which can move the others
                // and leave `frame` dangling.
                if (m_state[child] == Done && !add(stack.back(), child))
                    return false;
                continue;
            }
            // A copy, as pop_back() ends the life of what `frame` refers to.
            const Frame done = frame;
            stack.pop_back();
            m_cost[done.index] = uint32_t(done.cost);
            m_depth[done.index] = done.depth + 1;
            m_state[done.index] = Done;
            if (!stack.empty() && !add(stack.back(), done.index))
                return false;
        }
        // The stack check in enter() does not see depth that comes from reuse: an object of depth
        // 200, finished early and referenced again from the 100th level, makes 300.
        return m_depth[top] <= PropertyListInspector::MaxDepth;
    }

    // Opens a container on the stack, or settles a leaf at once.
    bool enter(uint64_t index, std::vector<Frame>& stack)
    {
        BinaryObject object;
        if (!header(index, object))
            return false;
        if (!object.isContainer()) {
            m_cost[index] = 1;
            m_depth[index] = 0;
            m_state[index] = Done;
            return true;
        }
        // The stack's size is the number of containers open around this one; with 256 open, a leaf
        // is still accepted but another container is not.
        if (stack.size() >= size_t(PropertyListInspector::MaxDepth))
            return false;
        m_state[index] = Open;
        stack.push_back(Frame { index, object });
        return true;
    }

    // Checks after every child. Both sides are within MaxNodes before the addition, so the sum
    // stays at or below a million and cannot wrap, even where sharing doubles the cost at each
    // level.
    bool add(Frame& parent, uint64_t child) const
    {
        parent.cost += m_cost[child];
        parent.depth = std::max(parent.depth, int(m_depth[child]));
        return parent.cost <= PropertyListInspector::MaxNodes;
    }

    const uchar* m_data;
    uint64_t m_size;
    uint8_t m_offsetSize = 0;
    uint8_t m_referenceSize = 0;
    uint64_t m_objectCount = 0;
    uint64_t m_topObject = 0;
    uint64_t m_tableOffset = 0;
    // Indexed by object number; a cost or depth means something only once the state is Done.
    std::vector<uint32_t> m_cost;
    std::vector<uint16_t> m_depth;
    std::vector<State> m_state;
};

// Scans the tags of an XML property list as libplist's reader meets them.
class XmlScan {
public:
    explicit XmlScan(const QByteArray& data)
        : m_at(data.constData())
        , m_end(data.constData() + data.size())
    {
    }

    bool isWithinLimits()
    {
        if (std::memchr(m_at, 0, size_t(m_end - m_at)))
            return false; // never XML, and libplist would keep it in a string
        int depth = 0;
        uint64_t nodes = 0;
        // Jumps from one opening bracket to the next, passing over text. When none is left m_at
        // becomes null, which ends the loop, so a scan cannot be run twice.
        while ((m_at = static_cast<const char*>(std::memchr(m_at, '<', size_t(m_end - m_at))))) {
            if (!skipMarkup())
                return false;
            if (m_skipped)
                continue;
            if (!readTag(depth, nodes))
                return false;
        }
        return true;
    }

private:
    bool startsWith(const char* text) const { return QByteArrayView(m_at, m_end - m_at).startsWith(text); }

    // Where `text` starts at or after `from`; libplist steps over a quoted
    // run while it looks for the end of a processing instruction or DOCTYPE.
    const char* find(const char* from, const char* text, bool skipQuotes) const
    {
        const size_t length = std::strlen(text);
        for (const char* at = from; at + length <= m_end; ++at) {
            if (std::memcmp(at, text, length) == 0)
                return at;
            // Moves to the closing quote, and the loop's increment then steps past it. A quote
            // that never closes ends the search with nothing found.
            if (skipQuotes && *at == '"' && !(at = closingQuote(at)))
                return nullptr;
        }
        return nullptr;
    }

    const char* findAny(const char* from, const char* chars, bool skipQuotes) const
    {
        for (const char* at = from; at < m_end; ++at) {
            if (skipQuotes && *at == '"' && !(at = closingQuote(at)))
                return nullptr;
            // strchr also matches the terminator of `chars`, so a zero byte would otherwise count
            // as found.
            if (*at != '\0' && std::strchr(chars, *at))
                return at;
        }
        return nullptr;
    }

    const char* closingQuote(const char* quote) const
    {
        return static_cast<const char*>(std::memchr(quote + 1, '"', size_t(m_end - quote - 1)));
    }

    // Steps over a comment, CDATA section, processing instruction or DOCTYPE
    // at m_at (setting m_skipped); false when one does not end.
    bool skipMarkup()
    {
        m_skipped = true;
        const char* end = nullptr;
        if (startsWith("<?")) {
            end = find(m_at + 1, "?>", true);
            m_at = end ? end + 2 : nullptr;
        } else if (startsWith("<!--")) {
            end = find(m_at + 4, "-->", false);
            m_at = end ? end + 3 : nullptr;
        } else if (startsWith("<![CDATA[")) {
            end = find(m_at + 9, "]]>", false);
            m_at = end ? end + 3 : nullptr;
        } else if (startsWith("<!DOCTYPE")) {
            // An opening square bracket begins an internal subset, whose declarations have closing
            // brackets of their own; the DOCTYPE then ends only at the two-character "]>", hence
            // the step of 1 or 2 below.
            end = findAny(m_at + 9, "[>", true);
            if (end && *end == '[')
                end = find(end, "]>", true);
            m_at = end ? end + (*end == '>' ? 1 : 2) : nullptr;
        } else if (startsWith("<!")) {
            m_at = nullptr; // libplist knows no other declaration
        } else {
            m_skipped = false;
        }
        return m_at != nullptr;
    }

    bool readTag(int& depth, uint64_t& nodes)
    {
        const char* nameStart = m_at + 1;
        const char* nameEnd = findAny(nameStart, " \r\n\t<>", false);
        if (!nameEnd)
            return false;
        // Quoted attribute values are stepped over, so a closing bracket inside one does not end
        // the tag. Meeting an opening bracket first means the tag is broken.
        const char* close = *nameEnd == '>' ? nameEnd : findAny(nameEnd, "<>", true);
        if (!close || *close != '>')
            return false;
        const bool empty = close[-1] == '/';
        QByteArrayView name(nameStart, nameEnd - nameStart);
        // Without a space before it, the slash was read as part of the name: "array/" becomes
        // "array", while "array /" already gave "array".
        if (empty && name.endsWith('/'))
            name.chop(1);
        m_at = close + 1;
        const bool container = name == "array" || name == "dict";
        if (name == "/array" || name == "/dict") {
            --depth;
        } else if (!name.startsWith('/') && name != "plist") {
            // Keys count as nodes like values do, and so does a tag of unknown name. An empty
            // container is a node but opens no level, as no closing tag will follow to take it
            // back.
            ++nodes;
            if (container && !empty)
                ++depth;
        }
        return depth <= PropertyListInspector::MaxDepth && nodes <= PropertyListInspector::MaxNodes;
    }

    const char* m_at;
    const char* const m_end;
    bool m_skipped = false;
};

} // namespace

bool PropertyListInspector::isBinary(const QByteArray& data)
{
    return data.startsWith("bplist00");
}

bool PropertyListInspector::isWithinLimits(const QByteArray& data)
{
    // Empty data is refused before a scanner sees it, and exactly 64 MiB still passes.
    if (data.isEmpty() || data.size() > MaxDataSize)
        return false;
    return isBinary(data) ? binaryIsWithinLimits(data) : xmlIsWithinLimits(data);
}

bool PropertyListInspector::binaryIsWithinLimits(const QByteArray& data)
{
    return BinaryWalk(data).isWithinLimits();
}

bool PropertyListInspector::xmlIsWithinLimits(const QByteArray& data)
{
    return XmlScan(data).isWithinLimits();
}

} // namespace Platform
