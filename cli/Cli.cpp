// bindcalc-cli: binding values from and to the command line, for bulk edits
// of item data. Everything is checked before anything is written, so standard
// output holds complete, right answers or nothing.
#include "calc/BindParse.h"
#include "cli/CliText.h"
#include "cli/Io.h"

#include <string>
#include <string_view>
#include <vector>

#ifndef BINDCALC_VERSION
#define BINDCALC_VERSION "0"
#endif

namespace cli {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitBadLines = 1;  // decode - met bad lines, or I/O failed
constexpr int ExitUsage = 2;     // bad command line or value: nothing was done

constexpr std::string_view HelpText =
    "Usage: bindcalc-cli encode ARG...\n"
    "       bindcalc-cli decode [--json] VALUE\n"
    "       bindcalc-cli decode [--json] -\n"
    "       bindcalc-cli list [--json]\n"
    "       bindcalc-cli --help | --version\n"
    "\n"
    "A binding value is the sum of the weights of the restrictions an item\n"
    "carries: 0 to 127 or 256 to 383 (bit 7, 128, belongs to none).\n"
    "\n"
    "  encode ARG...  prints the value of the restrictions named. An ARG is a\n"
    "                 position 1 to 8 or a caption exactly as `list` shows it.\n"
    "                 One named twice counts once; no ARG gives 0.\n"
    "  decode VALUE   one line for each restriction VALUE carries, in table\n"
    "                 order: POSITION<TAB>CAPTION<TAB>WEIGHT. 0 prints nothing.\n"
    "  decode -       reads one value a line from standard input and writes\n"
    "                 VALUE<TAB>CAPTIONS for each, the captions joined by \",\".\n"
    "                 Blank lines are skipped; CRLF line ends are accepted. A\n"
    "                 bad line is reported on standard error with its number,\n"
    "                 gets no output line, and the rest goes on.\n"
    "  list           the whole table: POSITION<TAB>CAPTION<TAB>WEIGHT.\n"
    "\n"
    "  --json         with decode and list: JSON instead, one object a line:\n"
    "                 {\"value\":3,\"flags\":[{\"position\":1,\"caption\":...,\"weight\":1},...]}\n"
    "                 (list gives {\"flags\":[...]} for the whole table).\n"
    "  --help         this text.   --version  the program's version.\n"
    "\n"
    "Values and positions are plain decimal numbers: the digits 0 to 9 only,\n"
    "no sign, no spaces, no separators. Leading zeros are allowed and still\n"
    "mean decimal: 0383 is 383. VALUE is printed back without them.\n"
    "\n"
    "Exit status: 0 done; 1 decode - met bad lines (all others were written)\n"
    "or input or output failed; 2 a bad command line or value (nothing written).\n";

void Complain(std::string_view Where, std::string_view What) {
    std::string message = "bindcalc-cli: ";
    if (!Where.empty()) {
        message += Where;
        message += ": ";
    }
    message += What;
    message += '\n';
    WriteErr(message);
}

int OutputFailed() {
    Complain("", "cannot write standard output");
    return ExitBadLines;
}

int Emit(const std::string& Out) { return WriteOut(Out) ? ExitOk : OutputFailed(); }

int Encode(const std::vector<std::string_view>& Args) {
    std::int32_t value = 0;
    bool bad = false;
    for (const std::string_view arg : Args) {  // every bad ARG is named, not just the first
        const calc::BindArgMatch match = calc::MatchBindArg(arg);
        if (match.Row != nullptr) {
            value |= match.Row->Weight;  // | rather than +: twice counts once
            continue;
        }
        bad = true;
        Complain("encode", QuoteInput(arg) + (match.Error == calc::BindArgError::NoSuchPosition
                                                  ? " names no restriction: positions are 1 to 8"
                                                  : " names no restriction: neither a position 1 to 8 nor a "
                                                    "caption of the table (see bindcalc-cli list)"));
    }
    if (bad) return ExitUsage;
    return Emit(calc::BindValueText(value) + "\n");
}

int DecodeOne(std::string_view Text, bool Json) {
    const calc::BindParse value = calc::ParseBindValue(Text);
    if (!value.Ok()) {
        Complain("decode", QuoteInput(Text) + " is not a binding value: " + std::string(calc::BindParseReason(value.Error)));
        return ExitUsage;
    }
    std::string out;
    if (Json) AppendJsonValue(out, value.Value);
    else AppendRows(out, value.Value);
    return Emit(out);
}

int DecodeStream(bool Json) {
    BatchDecoder decoder(Json, [](std::string_view message) { Complain("decode", message); });
    // Input and output in blocks: output is written once it passes 64 KiB,
    // so neither grows with the input.
    constexpr std::size_t Block = 64 * 1024;
    std::string in(Block, '\0');
    std::string out;
    out.reserve(2 * Block);
    for (;;) {
        const std::ptrdiff_t n = ReadIn(in.data(), in.size());
        if (n < 0) {
            if (!out.empty() && !WriteOut(out)) return OutputFailed();
            Complain("decode", "cannot read standard input");
            return ExitBadLines;
        }
        if (n == 0) break;
        decoder.Feed(std::string_view(in.data(), static_cast<std::size_t>(n)), out);
        if (out.size() >= Block) {
            if (!WriteOut(out)) return OutputFailed();
            out.clear();
        }
    }
    decoder.Finish(out);
    if (!out.empty() && !WriteOut(out)) return OutputFailed();
    return decoder.HadErrors() ? ExitBadLines : ExitOk;
}

int List(bool Json) {
    std::string out;
    if (Json) AppendJsonTable(out);
    else AppendRows(out, calc::BindValueMask);
    return Emit(out);
}

}  // namespace

int Run(const std::vector<std::string>& Args) {
    bool json = false;
    std::vector<std::string_view> words;
    for (const std::string& arg : Args) {
        // No value, position or caption starts with "--", so options may
        // stand anywhere; "-" and "-5" are words (stdin, a negative value).
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            words.push_back(arg);
        } else if (arg == "--help") {
            WriteOut(HelpText);  // asked for: wins over any other argument
            return ExitOk;
        } else if (arg == "--version") {
            WriteOut("bindcalc-cli " BINDCALC_VERSION "\n");
            return ExitOk;
        } else if (arg == "--json") {
            json = true;
        } else {
            Complain("", "unknown option " + QuoteInput(arg) + "; see bindcalc-cli --help");
            return ExitUsage;
        }
    }
    if (words.empty()) {
        Complain("", "missing command: encode, decode or list; see bindcalc-cli --help");
        return ExitUsage;
    }
    const std::string_view command = words.front();
    words.erase(words.begin());
    if (command == "encode") {
        if (json) {
            Complain("encode", "--json applies to decode and list only");
            return ExitUsage;
        }
        return Encode(words);
    }
    if (command == "decode") {
        if (words.empty()) {
            Complain("decode", "missing VALUE: a binding value, or - to read values from standard input");
            return ExitUsage;
        }
        if (words.size() > 1) {
            Complain("decode", "one VALUE only, but " + QuoteInput(words[1]) + " follows " + QuoteInput(words[0]) +
                                   "; use decode - for many");
            return ExitUsage;
        }
        return words[0] == "-" ? DecodeStream(json) : DecodeOne(words[0], json);
    }
    if (command == "list") {
        if (!words.empty()) {
            Complain("list", "takes no argument, but got " + QuoteInput(words[0]));
            return ExitUsage;
        }
        return List(json);
    }
    Complain("", "unknown command " + QuoteInput(command) + ": encode, decode or list; see bindcalc-cli --help");
    return ExitUsage;
}

}  // namespace cli
