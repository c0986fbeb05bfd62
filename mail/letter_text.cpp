/*
 * Builds the fixed-width lines of the letters, counting one byte as one column. Text is first
 * split into words, with lone quotation marks joined to their neighbours on request, then packed
 * greedily into lines that are appended to the caller's vector. The small placing helpers share
 * one rule: a negative length counts as zero, so a narrow room gives an empty text rather than an
 * error.
 */
#include "mail/letter_text.hpp"

#include <algorithm>

namespace mail {

namespace {

std::vector<std::string> wordsOf(std::string_view text, Quotes quotes) {
    constexpr char OPENING = '\xAE', CLOSING = '\xAF';
    std::vector<std::string> words;
    bool glueNext = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, end - pos);
        pos = end;
        // With WithTheirWord, "« oui »" becomes a single word, blanks included, which the wrapping
        // then moves as a whole. A closing mark at the very start has nothing to join and stands
        // alone.
        if (quotes == Quotes::WithTheirWord && (glueNext || word == std::string_view(&CLOSING, 1)) && !words.empty())
            words.back() += " " + std::string(word);
        else
            words.emplace_back(word);
        glueNext = word == std::string_view(&OPENING, 1);
    }
    return words;
}

}  // namespace

std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(0, n)), ' '); }

std::string cut(std::string_view text, int room) {
    return std::string(text.substr(0, static_cast<std::size_t>(std::max(0, room))));
}

std::string at(int column, std::string_view text) { return blanks(column) + cut(text, LETTER_WIDTH - column); }

std::string centred(std::string_view text) {
    return at(std::max(0, (LETTER_WIDTH - static_cast<int>(text.size())) / 2), text);
}

void wrapInto(std::vector<std::string>& out, std::string_view text, int indent, int nextIndent, Quotes quotes) {
    if (nextIndent < 0) nextIndent = indent;
    std::string line = blanks(indent);
    bool empty = true;
    for (const std::string& whole : wordsOf(text, quotes)) {
        std::string_view word = whole;
        while (!word.empty()) {
            // Room left on the line, less the blank that must precede any word but the first.
            const int room = LETTER_WIDTH - static_cast<int>(line.size()) - (empty ? 0 : 1);
            if (static_cast<int>(word.size()) <= room) {
                if (!empty) line += ' ';
                line += word;
                empty = false;
                break;
            }
            if (!empty) {   // the word goes on the next line
                out.push_back(line);
                line = blanks(nextIndent);
                empty = true;
                continue;
            }
            // At least one character is taken even when the indent fills the line, otherwise the
            // loop would never end. With 10 columns and no indent, a 25-letter word gives two full
            // lines, and its last 5 letters begin a line the next word may share.
            const std::size_t part = static_cast<std::size_t>(std::max(room, 1));   // a word wider than a line
            line += word.substr(0, part);
            word.remove_prefix(std::min(part, word.size()));
            out.push_back(line);
            line = blanks(nextIndent);
        }
    }
    // Text that is empty or all blanks adds no line at all.
    if (!empty) out.push_back(line);
}

}  // namespace mail
