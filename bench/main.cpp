// Runs every benchmark, then prints each one beside its target and, for those
// timed in pairs with their floor, the ratio of the pairs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "bench/bench_support.hpp"

namespace {

struct Target {
    std::string_view benchmark;
    std::string_view what;
    double targetMs;        // 0: measured only
    double maxRatio = 0;    // timed in pairs with its floor: the largest ratio allowed (0: shown only)
};

constexpr Target TARGETS[] = {
    {"BM_HeadlessStartUpToFirstPoll", "start-up to the first idle poll", 20},
    {"BM_DesktopRedraw", "full desktop redraw", 2},
    {"BM_SavedDialogOpenAndClose/1", "a saved dialog opened and closed (expanded memory)", 1},
    {"BM_SavedDialogOpenAndClose/0", "a saved dialog opened and closed (heap)", 1},
    {"BM_LoadFullFic", "loading the capacity file (401 KB), with its .DFT", 20, 3},
    {"BM_SaveFullFic", "saving it, .BAK kept, .FIC synced, same .DFT left", 20, 3},
    {"BM_ListDirectoryOf500Files", "listing a 500-file folder for the selector", 10},
    {"BM_GridPageRedraw", "a quote-part grid page of a 1500-lot file", 5},
    {"BM_AnalysisOfAFullFile", "analysis of a full file", 10},
    {"BM_AttendancePageRedraw", "attendance page redraw", 3},
    {"BM_AttendanceMarkAndTotal", "marking a co-owner and the total (700)", 1},
    {"BM_AttendanceFileSaveAndReload", "\".LIS\" save and reload, 700 co-owners", 5},
    {"BM_TextScreenRedraw", "full text-screen redraw of the editor", 1},
    {"BM_KeystrokeTypedInInsertMode", "a key typed in the editor to the redrawn screen", 1},
    {"BM_KeystrokeDownScrolls", "Down scrolling the editor", 1},
    {"BM_KeystrokeLineDeleted", "a line deleted in the editor", 1},
    {"BM_TextRead420Lines", "reading a 420-line text", 2},
    {"BM_TextWrite420Lines", "saving a 420-line text (synced, with its backup)", 2},
    {"BM_VoteTally", "tally of a vote on a full file", 2},
    {"BM_ShowOfHandsPageRedraw", "show-of-hands page redraw (700 voters)", 3},
    {"BM_VoteResultAndDetailText", "result text and vote detail of 700 voters", 5},
    {"BM_AttendanceSheetOfAFullFile", "attendance sheet of the capacity file, generated", 100},
    {"BM_AttendanceSheetOfAFullFileToPdf", "that sheet as its PDF (239 pages), written", 100, 3},
    {"BM_AttendanceSheetPrinted", "that sheet printed, its PDF written and synced", 300},
    {"BM_MailMergeOf700", "\".PUB\" of the capacity file, formatted", 10},
    {"BM_CsvOf700", "\".CSV\" of the capacity file, formatted", 10},
    {"BM_MailMergeExported", "mail merge: .PUB and .CSV written and synced", 20},
    {"BM_ImportFullSheet", "importing a 1500-lot, 700-owner spreadsheet", 20, 3},
    {"BM_ExportFullSheet", "exporting it (its bytes)", 20, 3},
    {"BM_ExportFullSheetToDisk", "exporting it to the disk, synced", 20},
};

class TableReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: a log stays plain text.
    TableReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) failed.push_back(r.benchmark_name() + ": " + r.error_message);
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // The time comes in the run's unit; the multiplier is that unit's count per second.
            const double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            // By function and arguments, without the run's settings (minimum time, manual timing).
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
            Measured& m = measured[name];
            m.ms = ms;
            if (const auto ratio = r.counters.find("ratio"); ratio != r.counters.end()) m.ratio = ratio->second.value;
        }
    }
    struct Measured {
        double ms = 0;
        double ratio = 0;   // to its floor, when timed in pairs
    };
    std::map<std::string, Measured> measured;
    std::vector<std::string> failed;   // a benchmark that could not measure what it names
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    benchsupport::removeRunDir();

    std::printf("\n%-52s %12s %10s %16s  %s\n", "what", "time (ms)", "target", "ratio to floor", "");
    int missed = 0;
    for (const Target& t : TARGETS) {
        const auto found = reporter.measured.find(std::string(t.benchmark));
        if (found == reporter.measured.end()) continue;
        const auto& m = found->second;
        bool ok = t.targetMs <= 0 || m.ms <= t.targetMs;
        char ratio[40] = "";
        if (t.maxRatio > 0) {
            std::snprintf(ratio, sizeof ratio, "%.1fx (max %.0fx)", m.ratio, t.maxRatio);
            ok = ok && m.ratio > 0 && m.ratio <= t.maxRatio;
        } else if (m.ratio > 0) {
            std::snprintf(ratio, sizeof ratio, "%.1fx", m.ratio);
        }
        if (!ok) ++missed;
        std::printf("%-52.52s %12.3f %10.0f %16s  %s\n", std::string(t.what).c_str(), m.ms, t.targetMs, ratio,
                    ok ? "ok" : "MISSED");
    }
    std::printf("%s\n", missed == 0 ? "every target met" : "some targets missed");
    // A missed target depends on the machine; a failed benchmark is a fault.
    for (const std::string& f : reporter.failed) std::printf("FAILED %s\n", f.c_str());
    return reporter.failed.empty() ? 0 : 1;
}
