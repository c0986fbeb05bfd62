#pragma once
// The text log of a scripted run, one drawn text a line: `x y colour text`
// with the position and colour given to the drawing call.
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

struct Drawn {
    int x = 0, y = 0, colour = 0;
    std::string text;   // UTF-8, as logged
};

inline std::vector<Drawn> parseTextLog(const std::string& log) {
    std::vector<Drawn> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Drawn d;
        if (!(fields >> d.x >> d.y >> d.colour)) continue;
        std::getline(fields, d.text);
        if (!d.text.empty() && d.text.front() == ' ') d.text.erase(0, 1);
        out.push_back(d);
    }
    return out;
}

inline bool wasDrawn(const std::vector<Drawn>& log, const std::string& text) {
    for (const Drawn& d : log)
        if (d.text == text) return true;
    return false;
}

inline bool drawnAt(const std::vector<Drawn>& log, const std::string& text, int x, int y, int colour) {
    for (const Drawn& d : log)
        if (d.text == text && d.x == x && d.y == y && d.colour == colour) return true;
    return false;
}

}  // namespace testsupport
