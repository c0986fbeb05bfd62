#pragma once
// Acceptance scripts kept as files a person can replay by hand (see
// tests/README.md): tests/<area>_data/<name>.script, run by the real program
// in a working directory made fresh for the run, then judged by what lies
// beside the script.
//
//   <name>.script     the actions; its "#:" lines say what the run needs and leaves:
//                       #: given NAME                  NAME copied from the script's folder
//                       #: given NAME from FILE        FILE (relative to the folder) copied as NAME
//                       #: given NAME from each of A B …   the script runs once with each file as NAME
//                       #: given directory NAME        an empty directory NAME
//                       #: given NAME … dated YYYY-MM-DD HH:MM   a given file dated so (local time) instead
//                                                      of the fixed date (a document prints it)
//                       #: options ARGS                more arguments for the program (--no-ems)
//                       #: exit N                      the exit code the run must end with (0 unless said)
//                       #: then NAME equals FILE       NAME byte for byte as FILE of the folder
//                       #: then NAME unchanged         NAME as it was given
//                       #: then NAME absent            no NAME in the working directory
//                       #: then directory NAME         NAME is a directory
//                       #: unchecked SHOT X1 Y1 X2 Y2  that rectangle of the picture is not compared: it
//                                                      shows what varies from run to run (the date of a
//                                                      file the run wrote)
//   <name>.expected   lines of the text log that must appear, in this order (others may come
//                     between); "! TEXT" says that no line between the lines around it holds
//                     TEXT, "!! TEXT" that no line of the whole log does; blank lines and lines
//                     starting with "#" are comments
//   expected/<name>-<shot>.png   the reference picture of each `shot` of the script
//
// A script without a .expected file is judged by its exit code, files and
// pictures only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/headless.hpp"
#include "tests/support/png_compare.hpp"
#include "tests/support/run_script.hpp"
#include "tests/support/text_log.hpp"

namespace testsupport {

// One run of a script: the script and, for "given … from each of", which file.
struct ScriptCase {
    std::filesystem::path script;
    std::string variant;   // empty unless the script runs once per given file

    std::string stem() const { return script.stem().string(); }
    std::filesystem::path folder() const { return script.parent_path(); }
    // The script's name, and the variant's without its extension.
    std::string name() const {
        return variant.empty() ? stem() : stem() + "@" + std::filesystem::path(variant).stem().string();
    }
};

inline void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name(); }

struct GivenFile {
    std::string name;
    std::vector<std::string> sources;   // one, or several for "from each of"; none for a directory
    bool directory = false;
    std::string dated;                  // "YYYY-MM-DD HH:MM", local time; empty: the fixed date
};

struct Rectangle {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;   // inclusive
};

struct ThenFile {
    enum class Kind { Equals, Unchanged, Absent, Directory } kind = Kind::Equals;
    std::string name;
    std::string source;   // Equals: the file of the folder
};

// What the "#:" lines of a script say, and the names of its shots.
struct ScriptSetup {
    std::vector<GivenFile> given;
    std::vector<ThenFile> then;
    std::string options;
    int exitCode = 0;
    std::vector<std::string> shots;
    std::vector<std::pair<std::string, Rectangle>> unchecked;   // shot name, rectangle
    std::vector<std::string> errors;                          // lines that could not be understood
};

// "YYYY-MM-DD HH:MM" as a time in the local zone; none when it is no such date.
inline std::optional<std::time_t> localTimeOf(const std::string& text) {
    std::tm t{};
    char end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &end) != 5)
        return std::nullopt;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    if (when == static_cast<std::time_t>(-1)) return std::nullopt;
    return when;
}

inline std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

inline ScriptSetup readScriptSetup(const std::filesystem::path& script) {
    ScriptSetup setup;
    const std::string text = readWholeFile(script);
    headless::Script parsed;
    headless::ParseError error;
    if (headless::parseScript(text, parsed, error)) {
        for (const headless::Action& a : parsed.actions)
            if (a.op == headless::Op::Shot) {
                if (std::find(setup.shots.begin(), setup.shots.end(), a.name) != setup.shots.end())
                    setup.errors.push_back("shot " + a.name + " taken twice");
                setup.shots.push_back(a.name);
            }
    }
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.compare(start, 2, "#:") != 0) continue;
        const std::string rest = line.substr(start + 2);
        std::vector<std::string> w = words(rest);
        auto bad = [&] { setup.errors.push_back("line " + std::to_string(number) + ": " + line); };
        std::string dated;
        if (w.size() >= 5 && w[0] == "given" && w[1] != "directory" && w[w.size() - 3] == "dated") {
            dated = w[w.size() - 2] + " " + w.back();
            w.resize(w.size() - 3);
            if (!localTimeOf(dated)) {
                bad();
                continue;
            }
        }
        const std::size_t givenBefore = setup.given.size();
        if (w.empty()) {
            bad();
        } else if (w[0] == "given" && w.size() == 3 && w[1] == "directory") {
            setup.given.push_back({w[2], {}, true, {}});
        } else if (w[0] == "given" && w.size() == 2) {
            setup.given.push_back({w[1], {w[1]}, false, {}});
        } else if (w[0] == "given" && w.size() == 4 && w[2] == "from") {
            setup.given.push_back({w[1], {w[3]}, false, {}});
        } else if (w[0] == "given" && w.size() >= 6 && w[2] == "from" && w[3] == "each" && w[4] == "of") {
            setup.given.push_back({w[1], std::vector<std::string>(w.begin() + 5, w.end()), false, {}});
        } else if (w[0] == "options" && w.size() >= 2) {
            setup.options = rest.substr(rest.find("options") + 7);
        } else if (w[0] == "exit" && w.size() == 2 && w[1].find_first_not_of("0123456789") == std::string::npos) {
            setup.exitCode = std::stoi(w[1]);
        } else if (w[0] == "then" && w.size() == 4 && w[2] == "equals") {
            setup.then.push_back({ThenFile::Kind::Equals, w[1], w[3]});
        } else if (w[0] == "then" && w.size() == 3 && w[2] == "unchanged") {
            setup.then.push_back({ThenFile::Kind::Unchanged, w[1], ""});
        } else if (w[0] == "then" && w.size() == 3 && w[2] == "absent") {
            setup.then.push_back({ThenFile::Kind::Absent, w[1], ""});
        } else if (w[0] == "then" && w.size() == 3 && w[1] == "directory") {
            setup.then.push_back({ThenFile::Kind::Directory, w[2], ""});
        } else if (w[0] == "unchecked" && w.size() == 6 &&
                   std::all_of(w.begin() + 2, w.end(), [](const std::string& n) {
                       return !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
                   })) {
            setup.unchecked.push_back({w[1], {std::stoi(w[2]), std::stoi(w[3]), std::stoi(w[4]), std::stoi(w[5])}});
        } else {
            bad();
        }
        if (setup.given.size() > givenBefore) setup.given.back().dated = dated;
    }
    int multiple = 0;
    for (const GivenFile& g : setup.given) multiple += g.sources.size() > 1 ? 1 : 0;
    if (multiple > 1) setup.errors.push_back("more than one \"from each of\"");
    return setup;
}

// Every script of a folder, in name order, a script given "from each of"
// once per file.
inline std::vector<ScriptCase> scriptCases(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> scripts;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".script") scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    std::vector<ScriptCase> cases;
    for (const auto& script : scripts) {
        std::vector<std::string> variants;
        for (const GivenFile& g : readScriptSetup(script).given)
            if (g.sources.size() > 1) variants = g.sources;
        if (variants.empty()) cases.push_back({script, ""});
        for (const std::string& v : variants) cases.push_back({script, v});
    }
    return cases;
}

// A test name for gtest: letters, digits and underscores.
inline std::string caseTestName(const ::testing::TestParamInfo<ScriptCase>& info) {
    std::string name = info.param.name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// --- the expected text log ------------------------------------------------------------

inline std::vector<std::string> logLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The lines of an excerpt appear in the log in order; the "! TEXT" lines
// hold between their neighbours, the "!! TEXT" lines everywhere.
inline ::testing::AssertionResult logFollowsExcerpt(const std::string& log, const std::string& excerpt) {
    const std::vector<std::string> lines = logLines(log);
    std::size_t from = 0;                   // the first log line not yet passed
    std::string lastFound = "the start of the log";
    std::vector<std::string> forbidden;     // since the last line found
    auto noneOfForbiddenIn = [&](std::size_t end, ::testing::AssertionResult& failure) {
        for (std::size_t i = from; i < end; ++i)
            for (const std::string& f : forbidden)
                if (lines[i].find(f) != std::string::npos) {
                    failure << "log line " << i + 1 << " \"" << lines[i] << "\" holds \"" << f << "\", after \""
                            << lastFound << "\"";
                    return false;
                }
        return true;
    };
    std::istringstream in(excerpt);
    int number = 0;
    for (std::string want; std::getline(in, want);) {
        ++number;
        if (!want.empty() && want.back() == '\r') want.pop_back();
        if (want.empty() || want[0] == '#') continue;
        if (want.rfind("!! ", 0) == 0) {
            const std::string text = want.substr(3);
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i].find(text) != std::string::npos)
                    return ::testing::AssertionFailure() << "log line " << i + 1 << " \"" << lines[i] << "\" holds \""
                                                         << text << "\"";
            continue;
        }
        if (want.rfind("! ", 0) == 0) {
            forbidden.push_back(want.substr(2));
            continue;
        }
        std::size_t at = from;
        while (at < lines.size() && lines[at] != want) ++at;
        if (at == lines.size()) {
            auto failure = ::testing::AssertionFailure();
            failure << "expected line " << number << " \"" << want << "\" is not in the log after \"" << lastFound
                    << "\"";
            const auto earlier = std::find(lines.begin(), lines.end(), want);
            if (earlier != lines.end()) failure << " (it is at log line " << earlier - lines.begin() + 1 << ")";
            return failure;
        }
        auto failure = ::testing::AssertionFailure();
        if (!noneOfForbiddenIn(at, failure)) return failure;
        forbidden.clear();
        from = at + 1;
        lastFound = want;
    }
    auto failure = ::testing::AssertionFailure();
    if (!noneOfForbiddenIn(lines.size(), failure)) return failure;
    return ::testing::AssertionSuccess();
}

// --- files ---------------------------------------------------------------------------------

// Byte for byte; the first differing line of a CR LF file is named.
inline ::testing::AssertionResult sameBytes(const std::filesystem::path& actualPath,
                                            const std::filesystem::path& expectedPath) {
    if (!std::filesystem::is_regular_file(actualPath))
        return ::testing::AssertionFailure() << actualPath.filename() << " was not written";
    const std::string actual = readWholeFile(actualPath), expected = readWholeFile(expectedPath);
    if (actual == expected) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << actualPath.filename() << " differs from " << expectedPath.filename();
    const auto a = crlfLines(actual), e = crlfLines(expected);
    for (std::size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
        const std::string al = i < a.size() ? a[i] : "<none>", el = i < e.size() ? e[i] : "<none>";
        if (al != el) return failure << "; line " << i + 1 << ": \"" << al << "\", expected \"" << el << "\"";
    }
    return failure << " (line ends)";
}

// --- a whole run ---------------------------------------------------------------------------

struct PlayedScript {
    ScriptCase which;
    ScriptSetup setup;
    ScriptRun run;
    std::vector<Drawn> log;
};

// Screens show the working directory (the selector's path field, the file
// summary), so every script runs in the same one, and the pictures do not
// depend on where or by whom the tests run.  A lock on the temporary area
// lets one run at a time use it, across test processes and build trees.
inline const std::filesystem::path SCRIPT_DIR = "/tmp/talmedor-script";

struct ScriptDirLock {
    int fd = ::open(SCRIPT_DIR.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ScriptDirLock() {
        if (fd >= 0) ::flock(fd, LOCK_EX);
    }
    ~ScriptDirLock() {
        if (fd >= 0) ::close(fd);
    }
    ScriptDirLock(const ScriptDirLock&) = delete;
    ScriptDirLock& operator=(const ScriptDirLock&) = delete;
};

inline void setDate(const std::filesystem::path& file, std::time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}
// Given files carry one date, whenever the test runs, unless their line says
// another: 3 January 2000 at noon (UTC, the same day in every time zone the
// screens could be shown in).
inline void setFixedDate(const std::filesystem::path& file) { setDate(file, 946900800); }

// The working directory made ready as the "given" lines say, then the run;
// what the run left is moved to a directory of the test's own, removed when
// the test passes.
inline PlayedScript playScript(const ScriptCase& c) {
    PlayedScript p{c, readScriptSetup(c.script), {}, {}};
    const std::filesystem::path kept = freshDir(c.name());
    std::filesystem::remove(kept);
    {
        const ScriptDirLock lock;
        std::filesystem::remove_all(SCRIPT_DIR);
        std::filesystem::create_directories(SCRIPT_DIR);
        for (const GivenFile& g : p.setup.given) {
            if (g.directory) {
                std::filesystem::create_directories(SCRIPT_DIR / g.name);
                continue;
            }
            const std::string source = g.sources.size() > 1 ? c.variant : g.sources.front();
            std::filesystem::copy_file(c.folder() / source, SCRIPT_DIR / g.name);
            if (g.dated.empty()) setFixedDate(SCRIPT_DIR / g.name);
            else setDate(SCRIPT_DIR / g.name, *localTimeOf(g.dated));
        }
        p.run = runScriptFile(SCRIPT_DIR, c.script, p.setup.options);
        std::error_code elsewhere;
        std::filesystem::rename(SCRIPT_DIR, kept, elsewhere);
        if (elsewhere) {   // a temporary area on another file system
            std::filesystem::copy(SCRIPT_DIR, kept, std::filesystem::copy_options::recursive);
            std::filesystem::remove_all(SCRIPT_DIR);
        }
    }
    p.run.workDir = kept;
    p.run.screensDir = kept / "screens";
    p.log = parseTextLog(p.run.textLog);
    return p;
}

// A shot against its reference, but for the rectangles left unchecked: what
// the reference holds there stands for what the run drew.
inline ::testing::AssertionResult shotMatchesReference(const std::filesystem::path& actualPng,
                                                       const std::filesystem::path& reference,
                                                       const std::vector<Rectangle>& unchecked) {
    IndexedImage actual, want;
    std::string error;
    if (!loadIndexedPng(actualPng, actual, &error)) return ::testing::AssertionFailure() << error;
    if (loadIndexedPng(reference, want) && want.width == actual.width && want.height == actual.height)
        for (const Rectangle& r : unchecked)
            for (int y = std::max(r.y1, 0); y <= std::min(r.y2, actual.height - 1); ++y)
                for (int x = std::max(r.x1, 0); x <= std::min(r.x2, actual.width - 1); ++x)
                    actual.pixels[static_cast<std::size_t>(y * actual.width + x)] = want.at(x, y);
    return matchesGolden(actual, reference);
}

// Everything the files beside the script say about the run.
inline void expectWhatTheFilesSay(const PlayedScript& p) {
    for (const std::string& e : p.setup.errors) ADD_FAILURE() << p.which.script.filename() << ": " << e;
    ASSERT_EQ(p.run.exitCode, p.setup.exitCode) << p.run.stdErr;

    const std::filesystem::path excerpt = p.which.folder() / (p.which.stem() + ".expected");
    if (std::filesystem::exists(excerpt)) {
        EXPECT_TRUE(logFollowsExcerpt(p.run.textLog, readWholeFile(excerpt))) << excerpt.filename();
    }

    for (const ThenFile& t : p.setup.then) {
        const std::filesystem::path actual = p.run.workDir / t.name;
        switch (t.kind) {
        case ThenFile::Kind::Equals: EXPECT_TRUE(sameBytes(actual, p.which.folder() / t.source)); break;
        case ThenFile::Kind::Unchanged: {
            std::string source;
            for (const GivenFile& g : p.setup.given)
                if (g.name == t.name) source = g.sources.size() > 1 ? p.which.variant : g.sources.front();
            if (source.empty()) {
                ADD_FAILURE() << t.name << " was not given";
            } else {
                EXPECT_TRUE(sameBytes(actual, p.which.folder() / source));
            }
            break;
        }
        case ThenFile::Kind::Absent: EXPECT_FALSE(std::filesystem::exists(actual)) << t.name; break;
        case ThenFile::Kind::Directory: EXPECT_TRUE(std::filesystem::is_directory(actual)) << t.name; break;
        }
    }

    for (const std::string& shot : p.setup.shots) {
        std::vector<Rectangle> unchecked;
        for (const auto& [name, r] : p.setup.unchecked)
            if (name == shot) unchecked.push_back(r);
        EXPECT_TRUE(shotMatchesReference(p.run.screensDir / (shot + ".png"),
                                         p.which.folder() / "expected" / (p.which.stem() + "-" + shot + ".png"),
                                         unchecked));
    }
    for (const auto& [name, r] : p.setup.unchecked)
        if (std::find(p.setup.shots.begin(), p.setup.shots.end(), name) == p.setup.shots.end())
            ADD_FAILURE() << "unchecked " << name << ": no such shot";
}

// A shot of the run as palette indices (blank when it cannot be read, with a failure).
inline IndexedImage shotOf(const PlayedScript& p, const std::string& name) {
    IndexedImage img;
    std::string error;
    EXPECT_TRUE(loadIndexedPng(p.run.screensDir / (name + ".png"), img, &error)) << error;
    if (img.pixels.empty()) {
        img.width = 640;
        img.height = 480;
        img.pixels.assign(640 * 480, 0xFF);
    }
    return img;
}

}  // namespace testsupport
