// Runs every benchmark, then prints each one beside its target and, where
// one applies, its ratio to the raw baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Target {
    std::string_view benchmark;
    std::string_view what;
    double targetMs;                 // 0: measured only
    std::string_view baseline = {};  // the raw operation it is compared with
    double maxRatio = 0;             // 0: no ratio asked
};

constexpr Target TARGETS[] = {
    {"BM_HeadlessStartUpToFirstPoll", "start-up to the first idle poll", 20},
    {"BM_DesktopRedraw", "full desktop redraw", 2},
    {"BM_SavedDialogOpenAndClose/1", "a saved dialog opened and closed (expanded memory)", 1},
    {"BM_SavedDialogOpenAndClose/0", "a saved dialog opened and closed (heap)", 1},
    {"BM_LoadFullFic", "loading a 1500-lot, 700-co-owner file", 20, "BM_PlainBufferedRead", 3},
    {"BM_SaveFullFic", "saving it, synced", 20, "BM_PlainBufferedWriteSynced", 3},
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
    {"BM_AttendanceSheetToPdf", "PDF of the attendance sheet of a full file", 300},
    {"BM_AttendanceSheetJobEnd", "the same at the end of the print job, synced", 300},
    {"BM_AttendanceSheetOfAFullFile", "attendance sheet of a full file, generated", 100},
    {"BM_CapacitySheetPdfFloor", "the capacity file's sheet: its pages compressed, written", 0},
    {"BM_CapacitySheetPdf", "the capacity file's sheet as its PDF, written", 100, "BM_CapacitySheetPdfFloor", 3},
    {"BM_MailMergeOf700", "\".PUB\" of 700 co-owners", 10},
    {"BM_CsvOf700", "\".CSV\" of 700 co-owners", 10},
};

class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            // The time comes in the run's unit; the multiplier is that unit's count per second.
            const double ms = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            timesMs[r.benchmark_name()] = ms;
        }
    }
    std::map<std::string, double> timesMs;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The folders the benchmarks worked in go with the run.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec))
        if (e.path().filename().string().rfind("talmedor-bench-", 0) == 0) std::filesystem::remove_all(e.path(), ec);

    std::printf("\n%-52s %12s %10s %16s  %s\n", "what", "time (ms)", "target", "ratio (baseline)", "");
    int missed = 0;
    for (const Target& t : TARGETS) {
        const auto found = reporter.timesMs.find(std::string(t.benchmark));
        if (found == reporter.timesMs.end()) continue;
        const double ms = found->second;
        bool ok = t.targetMs <= 0 || ms <= t.targetMs;
        char ratio[40] = "";
        if (!t.baseline.empty()) {
            const auto base = reporter.timesMs.find(std::string(t.baseline));
            if (base != reporter.timesMs.end() && base->second > 0) {
                const double r = ms / base->second;
                std::snprintf(ratio, sizeof ratio, "%.1fx (max %.0fx)", r, t.maxRatio);
                ok = ok && (t.maxRatio <= 0 || r <= t.maxRatio);
            }
        }
        if (!ok) ++missed;
        std::printf("%-52.52s %12.3f %10.0f %16s  %s\n", std::string(t.what).c_str(), ms, t.targetMs, ratio,
                    ok ? "ok" : "MISSED");
    }
    std::printf("%s\n", missed == 0 ? "every target met" : "some targets missed");
    return 0;
}
