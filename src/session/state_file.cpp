// SPDX-License-Identifier: GPL-3.0-or-later
#include "state_file.h"

#include <charconv>
#include <map>
#include <sstream>

namespace session {
namespace {

// HeaderName is Header without its number; IsNewerVersion reads the number that follows it.
constexpr const char* HeaderName = "booklet-print-session ";
constexpr int Version = 1;
constexpr const char* Header = "booklet-print-session 1";

// These names are the file's words: ParseState rejects a step it cannot name back, so a renamed
// step makes saved files unreadable.
const char* StepName(Step step) {
    switch (step) {
        case Step::Fronts: return "fronts";
        case Step::FrontsSent: return "fronts-sent";
        case Step::Backs: return "backs";
        case Step::BacksSent: return "backs-sent";
        case Step::Done: return "done";
    }
    return "";
}

// Each step's name is tried in turn; an unknown name gives no step.
std::optional<Step> StepNamed(const std::string& name) {
    for (Step step : {Step::Fronts, Step::FrontsSent, Step::Backs, Step::BacksSent, Step::Done})
        if (name == StepName(step)) return step;
    return std::nullopt;
}

// A value on one line: '%', CR and LF escaped as %25, %0D, %0A (a path may hold any of them).
std::string Escape(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '%')
            out += "%25";
        else if (c == '\n')
            out += "%0A";
        else if (c == '\r')
            out += "%0D";
        else
            out += c;
    }
    return out;
}

// Only the three codes, upper case, are read. "a%25b" gives "a%b", while "%0a", "%41" or a '%'
// with fewer than two characters after it rejects the whole value.
std::optional<std::string> Unescape(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        const std::string code = value.substr(i + 1, 2);
        if (code == "25")
            out += '%';
        else if (code == "0A")
            out += '\n';
        else if (code == "0D")
            out += '\r';
        else
            return std::nullopt;
        // Two characters for the code; the loop's increment passes the '%'.
        i += 2;
    }
    return out;
}

// The whole text must be a number, so "12x", "", " 12" and "+3" fail, and "-1" fails for an
// unsigned type.
template <typename Number>
std::optional<Number> NumberOf(const std::string& text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Shortest text that reads back as the same double: the sheets are made again from it.
std::string CreepText(double creep) {
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 gives "0.1".
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, creep);
    return error == std::errc() ? std::string(text, end) : "0";
}

}  // namespace

// Each value goes on its own key=value line after the header. Only the document and the printer
// are escaped: the other values are numbers, the hex digest or fixed names.
std::string StateText(const State& state) {
    std::ostringstream out;
    out << Header << "\n"
        << "document=" << Escape(state.document) << "\n"
        << "size=" << state.size << "\n"
        << "sha256=" << state.digest << "\n"
        << "pages=" << state.documentPages << "\n"
        << "per-side=" << state.perSide << "\n"
        << "reverse-backs=" << (state.paper.reverseBacks ? 1 : 0) << "\n"
        << "turn-backs=" << (state.paper.turnBacks ? 1 : 0) << "\n"
        << "signature=" << state.signature << "\n"
        << "copies=" << state.copies << "\n"
        << "creep=" << CreepText(state.creep) << "\n"
        << "paper=" << runfiles::PaperName(state.sheetPaper) << "\n"
        << "duplex=" << (state.duplex ? 1 : 0) << "\n"
        << "sheet=" << state.sheet << "\n"
        << "sheets=" << state.sheets << "\n"
        << "printer=" << Escape(state.printer) << "\n"
        << "step=" << StepName(state.step) << "\n"
        << "job=" << state.job << "\n"
        << "updated=" << state.updated << "\n";
    return out.str();
}

// Tells a file written in a later format from a damaged one. "booklet-print-session 2" gives true;
// version 1, or a header not followed by a number, gives false.
bool IsNewerVersion(const std::string& text) {
    const std::string name = HeaderName;
    if (text.compare(0, name.size(), name) != 0) return false;
    const std::size_t end = text.find('\n');
    const auto version = NumberOf<int>(
        text.substr(name.size(), end == std::string::npos ? std::string::npos : end - name.size()));
    return version && *version > Version;
}

std::optional<State> ParseState(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    // The header must match exactly, so a file of any other version is refused here.
    if (!std::getline(in, line) || line != Header) return std::nullopt;
    std::map<std::string, std::string> values;
    // A line splits at its first '=', so later '=' stay in the value. A key given twice keeps its
    // last value, unknown keys are passed over, and a line with no '=', even a blank one, rejects
    // the file.
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) return std::nullopt;
        auto value = Unescape(line.substr(equals + 1));
        if (!value) return std::nullopt;
        values[line.substr(0, equals)] = *value;
    }
    auto text_of = [&](const char* key) -> std::optional<std::string> {
        auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
    // A missing or malformed key returns false and leaves the target unchanged.
    auto number = [&]<typename Number>(const char* key, Number& to) {
        auto value = text_of(key);
        auto parsed = value ? NumberOf<Number>(*value) : std::nullopt;
        if (parsed) to = *parsed;
        return parsed.has_value();
    };
    State state;
    int reverse = 0, turn = 0;
    auto document = text_of("document"), digest = text_of("sha256"), printer = text_of("printer"),
         step = text_of("step");
    if (!document || !digest || !printer || !step || !number("size", state.size) ||
        !number("pages", state.documentPages) || !number("per-side", state.perSide) ||
        !number("reverse-backs", reverse) || !number("turn-backs", turn) ||
        !number("sheet", state.sheet) || !number("sheets", state.sheets) ||
        !number("job", state.job) || !number("updated", state.updated))
        return std::nullopt;
    // The stack's shape came later than the rest: a print kept before it is one booklet.
    int duplex = 0;
    // An absent or empty paper means FirstPage; when PaperNamed gives no value, the file is
    // rejected below.
    std::optional<runfiles::Paper> sheetPaper = runfiles::Paper::FirstPage;
    if (auto paper = text_of("paper"); paper && !paper->empty())
        sheetPaper = runfiles::PaperNamed(*paper);
    // These keys are checked only when present. The creep test also rejects NaN, since every
    // comparison with NaN is false.
    if ((values.contains("signature") && !number("signature", state.signature)) ||
        (values.contains("copies") && !number("copies", state.copies)) ||
        (values.contains("creep") && !number("creep", state.creep)) ||
        (values.contains("duplex") && !number("duplex", duplex)) || !sheetPaper ||
        state.signature < 0 || state.copies < 1 || !(state.creep >= 0 && state.creep <= 1) ||
        duplex < 0 || duplex > 1)
        return std::nullopt;
    state.sheetPaper = *sheetPaper;
    state.duplex = duplex == 1;
    auto parsedStep = StepNamed(*step);
    // The document must be an absolute path, and pages times copies is computed in long long so
    // that large counts cannot overflow.
    if (!parsedStep || document->empty() || document->front() != '/' ||
        (state.perSide != 2 && state.perSide != 4 && state.perSide != 8) || reverse < 0 ||
        reverse > 1 || turn < 0 || turn > 1 || state.sheets < 1 || state.documentPages < 1 ||
        state.sheet < 0 ||
        state.sheet > static_cast<long long>(state.documentPages) * state.copies || state.job < 0)
        return std::nullopt;
    state.document = *document;
    state.digest = *digest;
    state.printer = *printer;
    state.step = *parsedStep;
    state.paper = {reverse == 1, turn == 1};
    // The counts are those of the stack the options make, never the file's word alone: a
    // damaged or forged file would otherwise send a run of any size.
    try {
        // The stack is made again from the options. With a stack of 12, sheet 0 needs sheets=12,
        // sheet 3 needs sheets=1, and sheet 13 is refused.
        const runfiles::Stack stack = runfiles::MakeStack(state.documentPages, state.Options());
        if (stack.sheets > MaxStackSheets || state.sheet > stack.sheets ||
            state.sheets != (state.sheet == 0 ? stack.sheets : 1))
            return std::nullopt;
    } catch (const runfiles::Error&) {
        // Options that MakeStack refuses reject the file instead of throwing.
        return std::nullopt;
    }
    return state;
}

}  // namespace session
