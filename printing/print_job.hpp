#pragma once
// What a print job is, as its PDF tells it: the kind of document (its name
// in the footer and the title, and in the PDF's file name), the
// co-ownership it is made for, and for labels the stock they are printed on.
// A new document is one row of DOCUMENT_KINDS and a PrintJob given to
// startPrintJob; where its forms begin it says with beginForm, and each
// further document of the same job with beginDocument.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/print_pdf.hpp"

namespace printing {

enum class DocumentKind : std::uint8_t {
    None,              // a job that says nothing of itself (LPT1-NNNN.pdf)
    AttendanceSheet,
    Minutes,
    VoteDetails,
    Labels,
    Acknowledgments,
    Convocations,      // the job of the convocations: each co-owner's letter, then his form
    Convocation,
    VotingForm,
    Notifications,     // the job of the notifications: each opponent's or défaillant's letter, then the minutes
    Notification,
    Deadlines,         // today's law: the deadlines of a meeting
};

struct DocumentKindName {
    DocumentKind kind;
    std::string_view title;      // UTF-8, as the footer and the PDF's title show it
    std::string_view fileKind;   // lower-case ASCII, in the PDF's file name
};

inline constexpr DocumentKindName DOCUMENT_KINDS[] = {
    {DocumentKind::None, "", ""},
    {DocumentKind::AttendanceSheet, "Feuille de pr\xC3\xA9sence", "feuille-de-presence"},
    {DocumentKind::Minutes, "Proc\xC3\xA8s-verbal", "proces-verbal"},
    {DocumentKind::VoteDetails, "D\xC3\xA9tails des votes", "details-des-votes"},
    {DocumentKind::Labels, "\xC3\x89tiquettes", "etiquettes"},
    {DocumentKind::Acknowledgments, "Accus\xC3\xA9s de r\xC3\xA9" "ception", "accuses-de-reception"},
    {DocumentKind::Convocations, "Convocations", "convocations"},
    {DocumentKind::Convocation, "Convocation", "convocation"},
    {DocumentKind::VotingForm, "Formulaire de vote par correspondance", "formulaire-de-vote"},
    {DocumentKind::Notifications, "Notifications du proc\xC3\xA8s-verbal", "notifications"},
    {DocumentKind::Notification, "Notification du proc\xC3\xA8s-verbal", "notification"},
    {DocumentKind::Deadlines, "\xC3\x89" "ch\xC3\xA9" "ancier", "echeancier"},
};

constexpr const DocumentKindName& documentKindName(DocumentKind kind) {
    for (const DocumentKindName& k : DOCUMENT_KINDS)
        if (k.kind == kind) return k;
    return DOCUMENT_KINDS[0];
}

struct PrintJob {
    DocumentKind kind = DocumentKind::None;
    // CP437, as the store holds them.  Empty: the co-ownership in memory's
    // name and the name of its file.
    std::string coownership;
    std::string fileName;   // without extension
    std::optional<printpdf::LabelStock> labels;
    // Set: besides the PDF of the whole job, one PDF per document of the job
    // (beginDocument) in this folder (a host path that exists); documents
    // one after the other of one file name share theirs.
    std::string partsFolder;
};

// A job of the co-ownership in memory.
inline PrintJob jobOf(DocumentKind kind) { return PrintJob{kind, {}, {}, {}, {}}; }

}  // namespace printing
