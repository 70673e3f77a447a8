// bindcalc-cli: binding values from and to the command line, for bulk edits
// of item data. Everything is checked before anything is written, so standard
// output holds complete, right answers or nothing.
#include "calc/BindParse.h"
#include "cli/BatchDecoder.h"
#include "cli/CliText.h"
#include "cli/Io.h"
#include "cli/Messages.h"
#include "text/Utf8.h"
#include "Version.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitBadLines = 1;  // decode - met bad lines, or I/O failed
constexpr int ExitUsage = 2;     // bad command line or value: nothing was done

// decode - reads this much at a time: a pipe's whole buffer on Linux.
constexpr std::size_t InBlock = std::size_t{64} * 1024;

// GNU style, which help2man turns into the manual page: a "Usage:" block,
// then sections, options as "  -h, --help     what it does". In pieces, one
// a section, so that a translator takes one at a time.
std::string HelpText() {
    std::string help = Tr(
        "Usage: bindcalc-cli encode ARG...\n"
        "  or:  bindcalc-cli decode [--json] VALUE\n"
        "  or:  bindcalc-cli decode [--json] -\n"
        "  or:  bindcalc-cli list [--json]\n"
        "Work out binding values. A binding value is the sum of the weights of the\n"
        "restrictions an item carries: 0 to 127 or 256 to 383 (bit 7, 128, belongs\n"
        "to none).\n"
        "\n");
    help += Tr(
        "Commands:\n"
        "  encode ARG...  print the value of the restrictions named. An ARG is a\n"
        "                 position 1 to 8 or a caption exactly as `list` shows it.\n"
        "                 One named twice counts once; no ARG gives 0.\n"
        "  decode VALUE   one line for each restriction VALUE carries, in table\n"
        "                 order: POSITION<TAB>CAPTION<TAB>WEIGHT. 0 prints nothing.\n"
        "  decode -       read one value a line from standard input and write\n"
        "                 VALUE<TAB>CAPTIONS for each, the captions joined by \",\".\n"
        "                 Blank lines are skipped; CRLF line ends are accepted. A\n"
        "                 bad line is reported on standard error with its number,\n"
        "                 gets no output line, and the rest goes on. On a terminal\n"
        "                 each answer is written as soon as its line is read.\n"
        "  list           the whole table: POSITION<TAB>CAPTION<TAB>WEIGHT.\n"
        "\n");
    help += Tr(
        "Options:\n"
        "      --json     with decode and list: JSON instead, one object a line,\n"
        "                 {\"value\":3,\"flags\":[{\"position\":1,...},...]} for a\n"
        "                 value and {\"flags\":[...]} for the whole table.\n"
        "  -h, --help     display this help and exit (on Windows, /? too).\n"
        "  -V, --version  output version information and exit.\n"
        "      --         end the options: every argument after it is a command or\n"
        "                 a value, even one that begins with -.\n"
        "\n");
    help += Tr(
        "Values and positions are plain decimal numbers: the digits 0 to 9 only,\n"
        "no sign, no spaces, no separators. Leading zeros are allowed and still\n"
        "mean decimal: 0383 is 383. VALUE is printed back without them. A message\n"
        "about a bad value quotes at most its first 64 bytes, and then its length.\n"
        "\n");
    help += Tr(
        "On Windows, what goes to a file or a pipe ends its lines with CRLF (on a\n"
        "console nothing changes); input may end its lines with LF or CRLF.\n"
        "\n");
    help += Tr(
        "Help and messages follow the user's language (LANG or LANGUAGE on Linux,\n"
        "the display language on Windows). Commands, options, exit codes and what\n"
        "encode, decode and list write, --json included, are the same in every\n"
        "language.\n"
        "\n");
    help += Tr(
        "Exit status:\n"
        "  0  done.\n"
        "  1  decode - met bad lines (all others were written), or input or output\n"
        "     failed.\n"
        "  2  a bad command line or value; nothing was written.\n");
    return help;
}

// The copyright line in the user's language, the holder named in it too:
// the one translation is Chinese, so a translated line names the holder as
// BINDCALC_PUBLISHER_ZH_CN does. In English it is BINDCALC_COPYRIGHT, word
// for word.
static_assert(std::string_view(BINDCALC_COPYRIGHT) == "Copyright (c) " BINDCALC_COPYRIGHT_YEAR " " BINDCALC_PUBLISHER,
              "packaging/Version.cmake: BINDCALC_COPYRIGHT no longer has the form VersionText writes");
std::string VersionText() {
    const char* const english = N_("Copyright (c) %s %s\n");
    const char* const line = Tr(english);
    const char* const holder = line == english ? BINDCALC_PUBLISHER : BINDCALC_PUBLISHER_ZH_CN;
    return "bindcalc-cli " BINDCALC_VERSION_TEXT "\n" + Format(line, {BINDCALC_COPYRIGHT_YEAR, holder}) + Tr("License: MIT\n");
}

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
    Complain("", Format(Tr("cannot write standard output: %s"), {IoErrorReason()}));
    return ExitBadLines;
}

int Emit(std::string_view Out) { return WriteOut(Out) ? ExitOk : OutputFailed(); }

// U+F9E0: how a character is named where it cannot be told by its looks.
std::string CodePoint(std::uint32_t C) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "U+";
    int shift = 12;  // four digits at least
    while (shift < 28 && (C >> (shift + 4)) != 0) shift += 4;
    for (; shift >= 0; shift -= 4) out += hex[(C >> shift) & 15];
    return out;
}

std::string NoRestriction(std::string_view Arg, const calc::BindArgMatch& Match) {
    if (Match.Error == calc::BindArgError::NoSuchPosition)
        return Format(Tr("%s names no restriction: positions are 1 to 8"), {QuoteInput(Arg)});
    if (Match.Error == calc::BindArgError::LookAlike) {
        std::string like;
        text::AppendUtf8(like, Match.Like);
        return Format(Tr("%s names no restriction: it only looks like the caption %s, having %s where the caption "
                         "has %s (%s); a caption must match byte for byte"),
                      {QuoteInput(Arg), Match.LooksLike->Caption, CodePoint(Match.Unlike), CodePoint(Match.Like), like});
    }
    return Format(Tr("%s names no restriction: neither a position 1 to 8 nor a caption of the table "
                     "(see bindcalc-cli list)"),
                  {QuoteInput(Arg)});
}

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
        Complain("encode", NoRestriction(arg, match));
    }
    if (bad) return ExitUsage;
    return Emit(calc::BindValueText(value) + "\n");
}

int DecodeOne(std::string_view Text, bool Json) {
    const calc::BindParse value = calc::ParseBindValue(Text);
    if (!value.Ok()) {
        Complain("decode", Format(Tr("%s is not a binding value: %s"), {QuoteInput(Text), Tr(calc::BindParseReason(value.Error))}));
        return ExitUsage;
    }
    std::string out;
    if (Json) AppendJsonValue(out, value.Value);
    else AppendRows(out, value.Value);
    return Emit(out);
}

// decode -'s answers to standard output, its messages to standard error.
class StreamOut final : public BatchSink {
public:
    bool Failed = false;

    void Answers(std::string_view Lines) override {
        if (!Failed) Failed = !WriteOut(Lines);
    }
    void BadLine(std::string_view Message) override { Complain("decode", Message); }
};

int DecodeStream(bool Json) {
    StreamOut out;
    BatchDecoder decoder(Json, out);
    // On a terminal someone reads each answer as the line is typed, so the
    // answers go out after every read; elsewhere in blocks, fewer and larger.
    const bool terminal = OutIsTerminal();
    std::unique_ptr<char[]> in(new char[InBlock]);
    for (;;) {
        const std::ptrdiff_t n = ReadIn(in.get(), InBlock);
        if (n < 0) {
            decoder.Flush();
            if (out.Failed) return OutputFailed();
            Complain("decode", Format(Tr("cannot read standard input: %s"), {IoErrorReason()}));
            return ExitBadLines;
        }
        if (n == 0) break;
        decoder.Feed(std::string_view(in.get(), static_cast<std::size_t>(n)));
        if (terminal) decoder.Flush();
        if (out.Failed) return OutputFailed();
    }
    decoder.Finish();
    if (out.Failed) return OutputFailed();
    return decoder.HadErrors() ? ExitBadLines : ExitOk;
}

int List(bool Json) {
    std::string out;
    if (Json) AppendJsonTable(out);
    else AppendRows(out, calc::BindValueMask);
    return Emit(out);
}

// An option is a word of two or more characters that begins with "-" but is
// not a number: "-" is standard input, and "-3" a value to be refused as
// negative, so both stay words.
bool IsOption(std::string_view Arg) {
#ifdef _WIN32
    if (Arg == "/?") return true;
#endif
    return Arg.size() >= 2 && Arg[0] == '-' && !(Arg[1] >= '0' && Arg[1] <= '9');
}

}  // namespace

int Run(const std::vector<std::string>& Args) {
    bool json = false;
    bool optionsEnded = false;
    std::vector<std::string_view> words;
    for (const std::string& arg : Args) {
        // Options may stand anywhere before "--".
        if (optionsEnded || !IsOption(arg)) {
            words.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h" || arg == "/?") {
            return Emit(HelpText());  // asked for: wins over any other argument
        } else if (arg == "--version" || arg == "-V") {
            return Emit(VersionText());
        } else if (arg == "--json") {
            json = true;
        } else {
            Complain("", Format(Tr("unknown option %s; see bindcalc-cli --help"), {QuoteInput(arg)}));
            return ExitUsage;
        }
    }
    if (words.empty()) {
        Complain("", Tr("missing command: encode, decode or list; see bindcalc-cli --help"));
        return ExitUsage;
    }
    const std::string_view command = words.front();
    words.erase(words.begin());
    if (command == "encode") {
        if (json) {
            Complain("encode", Tr("--json applies to decode and list only"));
            return ExitUsage;
        }
        return Encode(words);
    }
    if (command == "decode") {
        if (words.empty()) {
            Complain("decode", Tr("missing VALUE: a binding value, or - to read values from standard input"));
            return ExitUsage;
        }
        if (words.size() > 1) {
            Complain("decode", Format(Tr("one VALUE only, but %s follows %s; use decode - for many"),
                                      {QuoteInput(words[1]), QuoteInput(words[0])}));
            return ExitUsage;
        }
        return words[0] == "-" ? DecodeStream(json) : DecodeOne(words[0], json);
    }
    if (command == "list") {
        if (!words.empty()) {
            Complain("list", Format(Tr("takes no argument, but got %s"), {QuoteInput(words[0])}));
            return ExitUsage;
        }
        return List(json);
    }
    Complain("", Format(Tr("unknown command %s: encode, decode or list; see bindcalc-cli --help"), {QuoteInput(command)}));
    return ExitUsage;
}

}  // namespace cli
