#pragma once
// The hand-made co-ownership of the printing tests and the printer set up
// to record what it is sent.
//
// PARC.FIC, "RESIDENCE DU PARC", 12 RUE DES LILAS, 69003 LYON; keys 2 and 3
// ASCENSEUR and CHAUFFAGE, keys 4 to 6 "Libre":
//   lots 1, 2 (A)         DURAND JEAN   resident, building A   350+250 / 500+500 / 300+200
//   lot 3 (B)             MARTIN PAUL   5 AVENUE FOCH, 75016 PARIS, correspondent CABINET LEROY   250 / 0 / 400
//   lots 104..117 (none)  BERNARD ANNE  LE MOULIN, postal code 1000, BOURG   10 each
//   lot 18 (B)            PETIT LUC     resident, no building   10 / 0 / 100
// Key 1 totals 1000: DURAND JEAN holds 600, reduced to 400 of 800.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "data/fic_file.hpp"
#include "data/settings.hpp"
#include "data/store.hpp"
#include "platform/dos_files.hpp"
#include "platform/printer_port.hpp"
#include "printing/printer_output.hpp"

namespace printingtest {

inline const std::string DATA_DIR = TALMEDOR_SOURCE_DIR "/tests/printing_data/";

// 14 March 1995, 10:30.
inline constexpr std::uint32_t FILE_TIME = (((1995 - 1980) << 9 | 3 << 5 | 14) << 16) | (10 << 11 | 30 << 5);

inline void loadParc(const std::string& sidePath = "") {
    ASSERT_EQ(data::readFic(DATA_DIR + "PARC.FIC", sidePath), data::ReadOutcome::Ok);
    auto& s = data::store;
    s.currentFileFullName = "PARC.FIC";
    s.currentFileSize = 1648;   // the size of PARC.FIC
    s.currentFileTime = FILE_TIME;
    s.meetingOpened = false;
    data::computeTotalsAndVotes();
}

inline void setPrinter(std::string_view setup, int lines, int paperMode) {
    data::printerSettings.setupString = setup;
    data::printerSettings.linesPerPage = static_cast<std::uint8_t>(lines);
    data::printerSettings.paperMode = static_cast<std::uint8_t>(paperMode);
}

// Records the printer's bytes for one test and leaves the printer as it was.
struct RecordedPrinter {
    RecordedPrinter() {
        printerport::setStatus(0x90);
        printing::exportToFile = false;
        printing::captureOutput(true);
    }
    ~RecordedPrinter() {
        printing::captureOutput(false);
        printing::exportToFile = false;
        printerport::setStatus(0x90);
    }
    RecordedPrinter(const RecordedPrinter&) = delete;
    RecordedPrinter& operator=(const RecordedPrinter&) = delete;
    std::string bytes() { return printing::takeCaptured(); }
};

inline std::string str(std::string_view text) { return std::string(text); }

// ESC D n NUL HT: the head to column n.
inline std::string tab(int column) { return std::string("\x1b" "D") + static_cast<char>(column) + std::string("\0\t", 2); }
inline std::string line(std::string_view text = {}) { return std::string(text) + "\r\n"; }
inline std::string lines(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "\r\n";
    return out;
}

}  // namespace printingtest
