/*
 * Holds short text inside the object itself, with no heap memory, in a fixed array and a one-byte
 * length. Reading and comparing go through view(), which covers just the first len bytes, while
 * assign and append cut what does not fit. Because it converts to and from std::string_view, texts
 * of different capacities can be mixed.
 */
#pragma once
// Bounded CP437 text: a length and up to N bytes.  Longer text is cut, never
// overflowed.  Comparison is byte by byte on unsigned values, so "Z" < "a" < "é".
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

template <int N>
struct ShortText {
    // The length is kept in one byte, so a capacity above 255 could not be counted.
    static_assert(N > 0 && N < 256);
    static constexpr int CAPACITY = N;

    // Bytes from len on may be left over from earlier text, and no terminating zero is kept.
    std::uint8_t len = 0;
    std::array<char, static_cast<std::size_t>(N)> chars{};

    constexpr ShortText() = default;
    constexpr ShortText(std::string_view s) { assign(s); }
    // Taking over a larger text can cut it: "ABCDE" becomes "ABC" in a ShortText<3>.
    template <int M>
    constexpr ShortText(const ShortText<M>& other) { assign(other.view()); }

    constexpr void assign(std::string_view s) {
        len = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), N));
        std::copy_n(s.data(), len, chars.data());
    }
    constexpr ShortText& operator=(std::string_view s) { assign(s); return *this; }

    constexpr std::string_view view() const { return {chars.data(), len}; }
    constexpr operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    constexpr int size() const { return len; }
    constexpr int length() const { return len; }
    constexpr bool empty() const { return len == 0; }
    constexpr bool full() const { return len == N; }
    constexpr void clear() { len = 0; }

    // 0-based access, as for any C++ text.
    constexpr char operator[](int i) const { return chars[static_cast<std::size_t>(i)]; }
    // The index is not checked, and writing at or past len does not lengthen the text.
    constexpr char& operator[](int i) { return chars[static_cast<std::size_t>(i)]; }

    // Fills only the room left: "ABC" with "DEF" appended becomes "ABCDE" when N is 5.
    constexpr void append(std::string_view s) {
        std::size_t room = static_cast<std::size_t>(N - len);
        std::size_t n = std::min(room, s.size());
        std::copy_n(s.data(), n, chars.data() + len);
        len = static_cast<std::uint8_t>(len + n);
    }
    constexpr void push_back(char c) { if (len < N) chars[len++] = c; }
    constexpr ShortText& operator+=(std::string_view s) { append(s); return *this; }
    // Can only shorten: a negative n, or one not below len, changes nothing.
    constexpr void truncate(int n) { if (n >= 0 && n < len) len = static_cast<std::uint8_t>(n); }

    friend constexpr bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }
    friend constexpr bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }
    friend constexpr auto operator<=>(const ShortText& a, const ShortText& b) { return a.view() <=> b.view(); }
    friend constexpr auto operator<=>(const ShortText& a, std::string_view b) { return a.view() <=> b; }
};
