// The postal voting forms file "*.VPC": bytes to forms and back.
#include "meeting/postal_forms_file.hpp"

#include <algorithm>

#include "meeting/record_fields.hpp"
#include "platform/line_reader.hpp"

namespace meeting {

namespace {

using namespace records;

// The parser asks the reader for one character more than this, so that a line too long can be told
// from one that just fits.
constexpr std::size_t RECORD_CHARS_MAX = 512;
constexpr int DAYS_BEFORE_FOR_FORMS = 4;

bool choiceOfCode(char c, FormChoice& out) {
    switch (c) {
        case 'P': case 'p': out = FormChoice::For; return true;
        case 'C': case 'c': out = FormChoice::Against; return true;
        case 'A': case 'a': out = FormChoice::Abstention; return true;
        case '-': out = FormChoice::None; return true;
        default: return false;
    }
}

// At most four digits, so the value stays within 9999 and cannot overflow. Zero passes here; the
// range is tested later against the store. On false, value may hold the digits read so far.
bool rowNumber(std::string_view s, int& value) {
    if (s.empty() || s.size() > 4) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

char formChoiceCode(FormChoice c) {
    switch (c) {
        case FormChoice::For: return 'P';
        case FormChoice::Against: return 'C';
        case FormChoice::Abstention: return 'A';
        case FormChoice::None: return '-';
    }
    // Reached only by a value that is no enumerator.
    return '-';
}

const PostalForm* formOfRow(const PostalFormsFile& file, int row) {
    for (const PostalForm& f : file.forms)
        if (f.row == row) return &f;
    return nullptr;
}

PostalForm* formOfRow(PostalFormsFile& file, int row) {
    for (PostalForm& f : file.forms)
        if (f.row == row) return &f;
    return nullptr;
}

void putForm(PostalFormsFile& file, const PostalForm& form) {
    // Overwriting in place keeps both the order of the forms and the rule of one form per row.
    if (PostalForm* there = formOfRow(file, form.row)) {
        *there = form;
        return;
    }
    file.forms.push_back(form);
}

void withdrawForm(PostalFormsFile& file, int row) {
    std::erase_if(file.forms, [row](const PostalForm& f) { return f.row == row; });
}

// Two steps, each with its own range check: the row gives an index through coownerOrder, and the
// index gives the co-owner. Both count from 1. A bad row or a bad index gives an empty name.
std::string_view nameOfListRow(const data::CoownershipStore& store, int row) {
    if (row < 1 || row > store.coownerCount) return {};
    const int index = store.coownerOrder[static_cast<std::size_t>(row)];
    if (index < 1 || index > store.coownerCount) return {};
    return store.coowners[static_cast<std::size_t>(index)].name.view();
}

// The tests of a line run in a fixed order and the first that fails names its problem. A form
// joins the list only after the last test, so a refused line leaves nothing behind.
PostalFormsParse parsePostalForms(std::string_view bytes, const data::CoownershipStore& store, int formLines) {
    PostalFormsParse out;
    textlines::LineReader in(bytes);
    int number = 0;
    // Captures number by reference, so it reports the line being read. Blank lines are counted
    // too, which keeps the numbers those of the file.
    auto refuse = [&](FormLineProblem p) { out.refused.push_back({number, p}); };
    while (!in.atEnd()) {
        ++number;
        const std::string_view raw = in.readLine(RECORD_CHARS_MAX + 1);
        if (raw.size() > RECORD_CHARS_MAX) {
            refuse(FormLineProblem::BadField);
            continue;
        }
        std::string_view line = trimmed(raw);
        if (line.empty()) continue;
        // F;row;name;date;choices -- the name may hold no ";" (a name is typed
        // without one), so the fields are cut at every separator.
        std::array<std::string_view, 5> v;
        std::size_t count = 0;
        bool more = true;
        // more stays true when a separator follows the fifth field. "F;3;NAME;date;PC" ends with
        // count 5 and more false; one ";" added at its end leaves more true and the line is
        // refused.
        while (more && count < v.size()) {
            const std::size_t at = line.find(SEPARATOR);
            v[count++] = trimmed(line.substr(0, at));
            more = at != std::string_view::npos;
            if (more) line.remove_prefix(at + 1);
        }
        int row = 0;
        if (more || count != v.size() || (v[0] != "F" && v[0] != "f") || !rowNumber(v[1], row)) {
            refuse(FormLineProblem::BadField);
            continue;
        }
        PostalForm form;
        // The length is tested before the loop, which would otherwise write past the end of
        // form.choices.
        bool choicesRead = v[4].size() <= static_cast<std::size_t>(MAX_FORM_LINES);
        for (std::size_t i = 0; choicesRead && i < v[4].size(); ++i)
            choicesRead = choiceOfCode(v[4][i], form.choices[i]);
        if (!choicesRead) {
            refuse(FormLineProblem::BadField);
            continue;
        }
        const auto date = data::parseDate(v[3]);
        if (!date) {
            refuse(FormLineProblem::BadDate);
            continue;
        }
        // The range test cannot be left to the name test: a row outside the list gives an empty
        // name, which would match an empty name field.
        if (row < 1 || row > store.coownerCount || !sameWrittenName(nameOfListRow(store, row), v[2])) {
            refuse(FormLineProblem::NotThisFile);
            continue;
        }
        // The letters are tied to the resolutions by position alone, so a form of 3 letters is
        // refused when 4 lines are expected.
        if (static_cast<int>(v[4].size()) != formLines) {
            refuse(FormLineProblem::WrongLines);
            continue;
        }
        // The first good form of a row is kept and later ones are refused, unlike putForm, which
        // replaces.
        if (formOfRow(out.file, row) != nullptr) {
            refuse(FormLineProblem::Repeated);
            continue;
        }
        form.row = static_cast<std::int16_t>(row);
        form.received = *date;
        form.lineCount = static_cast<std::uint8_t>(formLines);
        out.file.forms.push_back(form);
    }
    return out;
}

std::string formatPostalForms(const PostalFormsFile& file, const data::CoownershipStore& store) {
    std::string out;
    for (const PostalForm& f : file.forms) {
        out += "F;";
        out += std::to_string(f.row);
        out.push_back(SEPARATOR);
        // A ";" in a name is written "," so that it cannot add a field; sameWrittenName applies
        // the same change when the line is read back.
        for (char c : nameOfListRow(store, f.row)) out.push_back(writtenChar(c));
        out.push_back(SEPARATOR);
        out += data::formatDate(f.received);
        out.push_back(SEPARATOR);
        for (int i = 0; i < f.lineCount; ++i) out.push_back(formChoiceCode(f.choices[static_cast<std::size_t>(i)]));
        out += "\r\n";
    }
    return out;
}

data::Date lastDayForForms(const data::Date& meeting) { return data::addDays(meeting, -DAYS_BEFORE_FOR_FORMS); }

bool formInTime(const data::Date& received, const data::Date& meeting) {
    // The last day itself is in time: for a meeting on the 15th, a form of the 11th counts and one
    // of the 12th does not.
    return data::dayNumber(received) <= data::dayNumber(lastDayForForms(meeting));
}

FormChoice countedChoice(const PostalForm& form, int line) {
    // A line the form does not have also gives an abstention, so the caller gets no sign of a
    // wrong index.
    if (line < 0 || line >= form.lineCount) return FormChoice::Abstention;
    const FormChoice c = form.choices[static_cast<std::size_t>(line)];
    return c == FormChoice::None ? FormChoice::Abstention : c;
}

}  // namespace meeting
