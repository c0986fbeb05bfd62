#pragma once
// A co-ownership file at every capacity of the store, made by the tests
// themselves: 1500 lots over 80 buildings, 700 co-owners each with an address
// and a correspondent of his own (so 700 of each), and every field at its
// full length, every quote-part at the six digits the grid takes.  The bytes
// are in the form the program writes, so a file read and saved again is the
// same file.
//
// Co-owner k (1..700) owns lots k, k + 700 and, up to 100, k + 1400; lot i
// is in building "Bnn" with nn = (i - 1) mod 80.  The first letters of the
// names run through the alphabet, and co-owner 700's begins with "É"
// (CP437 0x90), a byte above every letter.
#include <cstdio>
#include <string>
#include <string_view>

#include "data/store.hpp"

namespace capacity {

struct Shape {
    int lots = data::MAX_LOTS;
    int coowners = data::MAX_COOWNERS;
    int buildings = data::MAX_BUILDINGS;
    int quotePart = 999999;   // every quote-part of every lot
};

inline std::string padded(std::string text, std::size_t length, char fill) {
    text.resize(length, fill);
    return text;
}

inline std::string numbered(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// Full-length texts of co-owner k.
inline std::string coownerName(int k) {
    if (k == data::MAX_COOWNERS) return padded(numbered("\x90TIENNE %03d NOM TRES LONG", k), 38, 'W');
    const char first = static_cast<char>('A' + k % 26);
    return padded(std::string(1, first) + numbered("%03d COPROPRIETAIRE A NOM TRES LONG", k), 38, 'W');
}
inline std::string addressLine(int k) {
    return padded(numbered("%03d AVENUE DE LA CAPACITE MAXIMALE DU FICHIER", k), 50, 'Y');
}
inline std::string city(int k) { return padded(numbered("VILLE NUMERO %03d", k), 30, 'V'); }
inline std::string correspondent(int k) { return padded(numbered("CORRESPONDANT %03d AU NOM TRES LONG", k), 38, 'K'); }
inline std::string building(int i, int buildings) { return numbered("B%02d", (i - 1) % buildings); }

inline constexpr std::string_view NAME = "RESIDENCE DES GRANDS ENSEMBLES";    // 30 characters
inline constexpr std::string_view ADDRESS = "1500 BOULEVARD DES CAPACITESXX";
inline constexpr std::string_view CITY = "SAINT REMY DE PROVENCE CEDEXXX";

inline std::string ficBytes(const Shape& shape = {}) {
    std::string out;
    auto line = [&out](std::string_view text) {
        out.append(text);
        out.append("\r\n");
    };
    line(padded("FICHIER DE CAPACITE MAXIMALE", 30, '.'));
    line(NAME);
    line(ADDRESS);
    line(CITY);
    line("13210");
    line("");
    for (int k = 2; k <= data::KEY_COUNT; ++k) line(padded(numbered("CHARGE NUMERO %d", k), 15, 'Z'));
    for (int i = 0; i < 8; ++i) line("");
    for (int i = 1; i <= shape.lots; ++i) {
        const int k = (i - 1) % shape.coowners + 1;
        line(numbered("%05d", i));
        line(building(i, shape.buildings));
        for (int c = 1; c <= data::KEY_COUNT; ++c) line(std::to_string(shape.quotePart));
        line(coownerName(k));
        line(addressLine(k));
        line(city(k));
        line(std::to_string(10000 + k));
        line(numbered("C%02d", k % 100));
        line(correspondent(k));
        const bool first = i <= shape.coowners;
        line(first ? padded(numbered("IDENTIFIANT %03d", k), 40, 'I') : "");
        line(first ? padded(numbered("ESCALIER %03d", k), 40, 'E') : "");
        for (int r = 0; r < 4; ++r) line("");
    }
    return out;
}

}  // namespace capacity
