#pragma once
// Output that reaches the Windows console in pieces must be cut between
// characters, never inside one: a console is written in UTF-16, and half a
// UTF-8 sequence converts to a replacement character.

#include <cstddef>
#include <string_view>

namespace tavo {

// The length of the longest start of `text` that does not end inside a UTF-8
// sequence. Bytes that begin no valid sequence count as whole characters, so
// that they are passed on (and shown as replacement characters) rather than
// held back for ever.
constexpr std::size_t wholeCharactersLength(std::string_view text) {
    const std::size_t size = text.size();
    // A sequence is at most four bytes long: look back at most three.
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(text[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                                   : byte >= 0xE0 && byte <= 0xEF ? 3
                                   : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                                  : 1;
        return length > back ? size - back : size;
    }
    return size;
}

}  // namespace tavo
