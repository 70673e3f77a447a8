// bindcalc-cli: binding values from and to the command line, for bulk edits
// of item data: a value, a name, a file of them, or a table as spreadsheets
// and databases save it. A command line is checked whole before anything
// is written, so a bad one writes nothing.
#include "calc/BindParse.h"
#include "cli/BatchDecoder.h"
#include "cli/CliText.h"
#include "cli/Io.h"
#include "cli/Messages.h"
#include "cli/Output.h"
#include "cli/Table.h"
#include "text/Decimal.h"
#include "text/Encoding.h"
#include "Version.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

namespace {

// Exit codes, which scripts read: each keeps its number.
constexpr int ExitOk = 0;         // done: every value and row sound
constexpr int ExitBadValues = 1;  // lines or rows with no binding value (or names naming none): each reported, the rest written
constexpr int ExitUsage = 2;      // a bad command line, VALUE or NAME: nothing was done
constexpr int ExitFailed = 3;     // an input could not be read, was no text in its encoding or lacked the
                                  // column, or output could not be written: what came before was written

// Files are read this much at a time: a pipe's whole buffer on Linux.
constexpr std::size_t InBlock = std::size_t{64} * 1024;

// GNU style, which help2man turns into the manual page: a "Usage:" block,
// then sections under headings, options as "  -h, --help     what it does".
// In pieces, one a section, so that a translator takes one at a time.
std::string HelpText() {
    std::string help = Tr(
        "Usage: bindcalc-cli encode NAME...\n"
        "  or:  bindcalc-cli decode [--json] VALUE\n"
        "  or:  bindcalc-cli list [--json]\n"
        "  or:  bindcalc-cli decode [OPTION]... FILE...\n"
        "  or:  bindcalc-cli encode [OPTION]... FILE...\n"
        "  or:  bindcalc-cli check [OPTION]... [FILE]...\n"
        "Work out binding values. A binding value is the sum of the weights of the\n"
        "restrictions an item carries: 0 to 127 or 256 to 383 (bit 7, 128, belongs\n"
        "to none). A FILE holds a value (or names) a line, or is a table (--column);\n"
        "- is standard input.\n"
        "\n");
    help += Tr(
        "Commands:\n"
        "  encode NAME...  print the value of the restrictions named. A NAME is a\n"
        "                  position 1 to 8 or a caption exactly as list shows it.\n"
        "                  One named twice counts once; no NAME gives 0.\n"
        "  decode VALUE    print a line for each restriction VALUE carries, in\n"
        "                  table order: its position, caption and weight, parted\n"
        "                  by tabs. 0 prints nothing.\n"
        "  list            print the whole table the same way.\n"
        "  decode FILE...  read a value a line; write VALUE<TAB>CAPTIONS for each,\n"
        "                  the captions joined by \",\". A blank or bad line gets no\n"
        "                  line (with --rows, an empty one); a bad one is reported\n"
        "                  with its number. On a terminal each answer is written\n"
        "                  as soon as its line is read.\n"
        "  encode FILE...  read NAMEs a line, parted by spaces, commas or |; write\n"
        "                  their value, a line for each line.\n"
        "  check FILE...   report every line, or row of a table, that holds no\n"
        "                  binding value, and write nothing else. No FILE: standard\n"
        "                  input.\n"
        "An argument that is a VALUE (or NAME) is taken as one: to read a file named\n"
        "3, give ./3.\n"
        "\n");
    help += Tr(
        "Options:\n"
        "      --json        decode and list: JSON, an object a line:\n"
        "                    {\"value\":3,\"flags\":[{\"position\":1,...},...]} for a value\n"
        "                    and {\"flags\":[...]} for the whole table; with --rows, null\n"
        "                    for a blank or bad line. Always UTF-8.\n"
        "      --rows        decode FILE: a line out for every line in, bad or blank\n"
        "                    lines too: the captions alone, joined by |, or nothing.\n"
        "      --column=COL  FILE is a table; COL is its column, by number (from 1) or\n"
        "                    by the name the header, its first row, gives it.\n"
        "      --header      the first row is the header, with a COL number too.\n"
        "      --csv, --tsv  cells parted by commas, or by tabs; unless told, by tabs in\n"
        "                    a FILE named *.tsv or *.tab, by commas in any other.\n"
        "      --new-column=NAME\n"
        "                    the header of the cell added (captions for decode, value\n"
        "                    for encode).\n"
        "      --encoding=ENC\n"
        "                    what input without a byte-order mark is in: utf-8 (unless\n"
        "                    told) or gbk, that is GB18030 (Excel's CSV and Notepad's\n"
        "                    ANSI on a Chinese Windows); utf-16le and utf-16be too.\n"
        "      --output-encoding=ENC\n"
        "                    the encoding of what is written: utf-8; utf-8-bom,\n"
        "                    utf-16le or utf-16be, each with its mark; or gbk.\n"
        "  -o, --output=FILE\n"
        "                    write to FILE, made anew, instead of standard output, as\n"
        "                    it comes: PowerShell's > would read it in the console's\n"
        "                    code page and write it again. FILE may not be an input.\n"
        "  -h, --help        display this help and exit (on Windows, /? too).\n"
        "  -V, --version     output version information and exit.\n"
        "      --            end the options: every argument after it is a command, a\n"
        "                    value or a FILE, even one that begins with -.\n"
        "\n");
    help += Tr(
        "Tables:\n"
        "A table is CSV or TSV as spreadsheets and databases save it: a cell may be\n"
        "quoted, with separators, doubled quotes and line breaks in it; rows end in\n"
        "CRLF or LF. decode writes it back row for row, each row byte for byte as it\n"
        "came, with one cell more at its end: the captions of the value in COL,\n"
        "joined by |. encode adds the value of the captions in COL; check writes\n"
        "nothing. A header is kept, with the new cell's name. A cell that is no\n"
        "binding value (or names none) is reported with its file, row and column,\n"
        "and its new cell is empty; a blank row stays as it is.\n"
        "\n");
    help += Tr(
        "Values:\n"
        "Values and positions are plain decimal numbers: the digits 0 to 9 only,\n"
        "no sign, no spaces, no separators. Leading zeros are allowed and still\n"
        "mean decimal: 0383 is 383. VALUE is printed back without them. A message\n"
        "about a bad value quotes at most its first 64 bytes, and then its length;\n"
        "a character that is not what it looks like (a full-width digit, a\n"
        "no-break space) is named by its code point, with what to type instead.\n"
        "\n");
    help += Tr(
        "Encodings:\n"
        "Input is read by its byte-order mark: UTF-8 with it or without, UTF-16LE\n"
        "and UTF-16BE with it (Notepad's Unicode, PowerShell 5.1's > and Out-File);\n"
        "without one, as UTF-8 or what --encoding names. Input that is no text in\n"
        "its encoding is refused where it stops being text, with its file and line.\n"
        "A table is written in the encoding it was read in, with its mark if it had\n"
        "one; everything else in UTF-8, unless --output-encoding says otherwise.\n"
        "\n");
    help += Tr(
        "On Windows:\n"
        "A console shows every caption, whatever its code page. What goes to a file\n"
        "or a pipe, a table aside, is in the console's code page where that holds\n"
        "Chinese (936, GBK, on a Chinese Windows, as cmd's type and more and\n"
        "PowerShell read it), in UTF-8 where it does not (437, say), with CRLF line\n"
        "ends; --output-encoding chooses another.\n"
        "\n");
    help += Tr(
        "Language:\n"
        "Help and messages follow the user's language (LANG or LANGUAGE on Linux,\n"
        "the display language on Windows). Commands, options, exit codes and what\n"
        "encode, decode, check and list write, --json included, are the same in\n"
        "every language.\n"
        "\n");
    help += Tr(
        "Exit status:\n"
        "  0  done: every value and row sound.\n"
        "  1  lines or rows that hold no binding value (or name none): each one\n"
        "     reported, all the rest written.\n"
        "  2  a bad command line, VALUE or NAME; nothing was done.\n"
        "  3  a FILE could not be read, was no text in its encoding or lacked the\n"
        "     column, or output could not be written.\n"
        "\n");
    // The examples' commands and what they write are the same in every
    // language; only their messages are not.
    help += Tr("Examples:\n");
    help += "  $ bindcalc-cli decode --column=bind items.csv\n"
            "  id,name,bind,captions\n"
            "  1,\"Sword, long\",290,";
    AppendCaptions(help, 290, CellJoin);
    help += "\n  2,Shield,200,\n  bindcalc-cli: decode: items.csv: " +
            At(Format(Tr("row %s, column %s (%s)"), {"3", "3", "\"bind\""}),
               Format(Tr("%s is not a binding value: %s"), {"\"200\"", Tr(calc::BindParseReason(calc::BindParseError::NoRestriction))})) +
            "\n  $ bindcalc-cli encode --column=2 --header items.tsv\n"
            "  id\tcaptions\tvalue\n"
            "  7\t";
    AppendCaptions(help, 3, CellJoin);
    help += "\t3\n"
            "  $ printf '3\\n\\n290\\n' | bindcalc-cli decode --rows -\n  ";
    AppendCaptions(help, 3, CellJoin);
    help += "\n\n  ";
    AppendCaptions(help, 290, CellJoin);
    help += '\n';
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

// Standard output and standard error, once Run has made them.
Output* Out = nullptr;
Output* Err = nullptr;

void Complain(std::string_view Where, std::string_view What) {
    std::string message = "bindcalc-cli: ";
    if (!Where.empty()) {
        message += Where;
        message += ": ";
    }
    message += What;
    message += '\n';
    Err->Send(message);
}

int OutputFailed() {
    Complain("", Format(Tr("cannot write standard output: %s"), {IoErrorReason()}));
    return ExitFailed;
}

int Emit(std::string_view Text) {
    if (!Out->Chosen()) Out->Choose({PlainEncoding(Stream::Out), false}, PlainCrLf(Stream::Out));
    Out->Send(Text);
    return Out->Failed() ? OutputFailed() : ExitOk;
}

// A file's name as a message shows it: whole, as it is, or quoted where it
// holds what a quote escapes.
std::string ShowName(std::string_view Name) {
    std::string escaped;
    AppendEscaped(escaped, Name);
    return escaped == Name ? escaped : "\"" + escaped + "\"";
}

// What the command line asks for, once read.
struct Request {
    std::string_view Command;
    std::vector<std::string_view> Words;
    bool Json = false, Rows = false, Header = false;
    char Separator = 0;  // --csv or --tsv; 0: by the file's name
    bool HasColumn = false;
    std::string Column;
    bool HasNewColumn = false;
    std::string NewColumn;
    bool HasEncoding = false;
    text::Encoding Unmarked = text::Encoding::Utf8;
    bool HasOutputForm = false;
    text::TextForm OutputForm;
    bool HasOutput = false;
    std::string Output;  // --output's FILE
};

// An encoding's name, as --encoding and --output-encoding take it, in any
// case, with or without its hyphens.
bool ReadEncoding(std::string_view Name, text::TextForm& Form) {
    std::string key;
    for (const char c : Name)
        if (c != '-' && c != '_') key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    struct Named {
        std::string_view Name;
        text::TextForm Form;
    };
    static constexpr Named names[] = {
        {"utf8", {text::Encoding::Utf8, false}},        {"utf8bom", {text::Encoding::Utf8, true}},
        {"utf16le", {text::Encoding::Utf16Le, true}},   {"utf16be", {text::Encoding::Utf16Be, true}},
        {"gbk", {text::Encoding::Gb18030, false}},      {"gb18030", {text::Encoding::Gb18030, false}},
        {"cp936", {text::Encoding::Gb18030, false}},
    };
    for (const Named& n : names)
        if (n.Name == key) {
            Form = n.Form;
            return true;
        }
    return false;
}

int Encode(const std::vector<std::string_view>& Names) {
    std::int32_t value = 0;
    bool bad = false;
    for (const std::string_view name : Names) {  // every bad NAME is named, not just the first
        const calc::BindArgMatch match = calc::MatchBindArg(name);
        if (match.Row != nullptr) {
            value |= match.Row->Weight;  // | rather than +: twice counts once
            continue;
        }
        bad = true;
        Complain("encode", NoRestriction(name, match));
    }
    if (bad) return ExitUsage;
    return Emit(calc::BindValueText(value) + "\n");
}

int DecodeOne(std::string_view Text, bool Json) {
    const calc::BindParse value = calc::ParseBindValue(Text);
    if (!value.Ok()) {
        Complain("decode", Format(Tr("%s is not a binding value: %s"), {QuoteInput(Text), BadValueReason(Text.substr(0, QuoteKeep), value.Error)}));
        return ExitUsage;
    }
    std::string out;
    if (Json) AppendJsonValue(out, value.Value);
    else AppendRows(out, value.Value);
    return Emit(out);
}

int List(bool Json) {
    std::string out;
    if (Json) AppendJsonTable(out);
    else AppendRows(out, calc::BindValueMask);
    return Emit(out);
}

// What a reader makes goes out at once: it holds it in blocks already.
class ToStreams final : public BatchSink {
public:
    void Answers(std::string_view Lines) override { Out->Send(Lines); }
    void Messages(std::string_view Lines) override { Err->Send(Lines); }
};

// A reader of one input: of values a line, or of a table.
class Reading {
public:
    virtual ~Reading() = default;
    virtual void Feed(std::string_view Text) = 0;
    virtual void Flush() = 0;
    virtual void Finish() = 0;
    // The input ended where it should not: what was read whole goes out.
    virtual void Stop() = 0;
    virtual bool HadBad() const = 0;
    virtual bool Failed() const { return false; }
    virtual std::string Where() const = 0;
    // Where it checks the text itself (TextReader's Check): whether it
    // stopped being text, and its bad bytes.
    virtual bool NotText() const { return false; }
    virtual std::string_view BadBytes() const { return {}; }
};

class ValueLines final : public Reading {
public:
    ValueLines(const BatchDecoder::Setup& How, BatchSink& Sink) : decoder_(How, Sink) {}
    void Feed(std::string_view Text) override { decoder_.Feed(Text); }
    void Flush() override { decoder_.Flush(); }
    void Finish() override { decoder_.Finish(); }
    void Stop() override { decoder_.Flush(); }
    bool HadBad() const override { return decoder_.HadErrors(); }
    std::string Where() const override { return Format(Tr("line %s"), {text::Decimal(decoder_.Line())}); }
    bool NotText() const override { return decoder_.NotText(); }
    std::string_view BadBytes() const override { return decoder_.BadBytes(); }

private:
    BatchDecoder decoder_;
};

class TableReading final : public Reading {
public:
    TableReading(const TableSetup& How, BatchSink& Sink) : rows_(How, Sink) {}
    void Feed(std::string_view Text) override { rows_.Feed(Text); }
    void Flush() override { rows_.Flush(); }
    void Finish() override { rows_.Finish(); }
    void Stop() override { rows_.Stop(); }
    bool HadBad() const override { return rows_.HadBadRows(); }
    bool Failed() const override { return rows_.Failed(); }
    std::string Where() const override { return rows_.Where(); }

private:
    TableRows rows_;
};

// Why text of that form stopped being text, from its bad bytes on.
std::string NotText(text::TextForm Form, std::string_view BadBytes, bool EncodingGiven) {
    // The bytes from where the text stops being text, up to the next ASCII
    // one in the encodings where that is a character of its own.
    const bool wide = Form.Code == text::Encoding::Utf16Le || Form.Code == text::Encoding::Utf16Be;
    std::string bytes;
    for (const char c : BadBytes) {
        static const char hex[] = "0123456789ABCDEF";
        if (!wide && !bytes.empty() && static_cast<unsigned char>(c) < 0x80) break;
        if (!bytes.empty()) bytes += ' ';
        bytes += "0x";
        bytes += hex[static_cast<unsigned char>(c) >> 4];
        bytes += hex[c & 15];
    }
    const std::string what = bytes.empty() ? std::string(Tr("it ends inside a character")) : bytes;
    if (wide)
        return Format(Tr("not valid UTF-16 (%s)"), {what});
    if (Form.Code == text::Encoding::Gb18030)
        return Format(Tr("not valid GBK (GB18030) (%s)"), {what});
    if (Form.Mark || EncodingGiven) return Format(Tr("not valid UTF-8 (%s)"), {what});
    return Format(Tr("not valid UTF-8 (%s); a file that a Chinese Windows program saved as ANSI or CSV is "
                     "GBK: read it with --encoding=gbk"),
                  {what});
}

bool LooksLikeFileName(std::string_view Word) {
    if (Word.find('/') != std::string_view::npos || Word.find('\\') != std::string_view::npos) return true;
    for (std::size_t dot = Word.find('.'); dot != std::string_view::npos; dot = Word.find('.', dot + 1))
        if (dot + 1 < Word.size() && ((Word[dot + 1] | 0x20) >= 'a' && (Word[dot + 1] | 0x20) <= 'z')) return true;
    return false;
}

// A message about an input, which Start names ("bindcalc-cli: decode: items.csv: ").
void Tell(std::string_view Start, std::string_view What) {
    Err->Send(std::string(Start) + std::string(What) + "\n");
}

int ReadInputs(const Request& R, const std::vector<std::string_view>& Names) {
    const TableTask task = R.Command == "decode" ? TableTask::Decode : R.Command == "encode" ? TableTask::Encode : TableTask::Check;
    const bool table = R.HasColumn;
    // Plain text goes out in the platform's form; a table in the first
    // one's own, once its first bytes tell, without CRs of the tool's.
    if (table && R.HasOutputForm) Out->Choose(R.OutputForm, false);
    else if (!table && !Out->Chosen()) Out->Choose({PlainEncoding(Stream::Out), false}, PlainCrLf(Stream::Out));
    const bool keepOrder = SameDestination();
    ToStreams sink;
    std::unique_ptr<char[]> block(new char[InBlock]);
    int status = ExitOk;
    for (const std::string_view name : Names) {
        const std::string shown = ShowName(name);
        std::string start = "bindcalc-cli: " + std::string(R.Command) + ": ";
        if (name != "-") start += shown + ": ";
        Input input;
        if (!input.Open(std::string(name))) {
            Complain(R.Command, Format(Tr("cannot open %s: %s"), {shown, IoErrorReason()}));
            status = ExitFailed;
            continue;
        }
        std::unique_ptr<Reading> reading;
        bool checksText = false;  // the reading checks that the text is UTF-8
        if (table) {
            TableSetup how;
            how.Task = task;
            how.Separator = R.Separator != 0 ? R.Separator : name.ends_with(".tsv") || name.ends_with(".tab") ? '\t' : ',';
            how.Header = R.Header;
            if (R.Column.find_first_not_of("0123456789") == std::string::npos) {
                for (const char c : R.Column) how.Column = how.Column * 10 + static_cast<std::size_t>(c - '0');
            } else {
                how.ColumnName = R.Column;
                how.Header = true;
            }
            how.NewColumn = R.HasNewColumn ? R.NewColumn : task == TableTask::Encode ? "value" : "captions";
            how.MessageStart = start;
            how.KeepOrder = keepOrder;
            reading = std::make_unique<TableReading>(how, sink);
        } else if (task == TableTask::Encode) {
            TableSetup how;
            how.Task = task;
            how.Cells = false;
            how.Column = 1;
            how.MessageStart = start;
            how.KeepOrder = keepOrder;
            reading = std::make_unique<TableReading>(how, sink);
        } else {
            BatchDecoder::Setup how;
            how.Answer = task == TableTask::Check ? LineAnswer::None : R.Rows ? LineAnswer::Rows : LineAnswer::Keyed;
            how.Json = R.Json;
            how.MessageStart = start;
            how.KeepOrder = keepOrder;
            how.CheckText = true;
            reading = std::make_unique<ValueLines>(how, sink);
            checksText = true;
        }
        text::TextReader reader(R.Unmarked, !checksText);
        bool stopped = false;
        for (;;) {
            const std::ptrdiff_t n = input.Read(block.get(), InBlock);
            if (n < 0) {
                reading->Stop();
                Complain(R.Command, name == "-" ? Format(Tr("cannot read standard input: %s"), {IoErrorReason()})
                                                : Format(Tr("cannot read %s: %s"), {shown, IoErrorReason()}));
                stopped = true;
                break;
            }
            const std::string_view text =
                n == 0 ? reader.Finish() : reader.Read(std::string_view(block.get(), static_cast<std::size_t>(n)));
            if (!Out->Chosen() && (reader.Known() || n == 0)) Out->Choose(reader.Form(), false);
            reading->Feed(text);
            if (reader.Failed() || reading->NotText()) {
                reading->Stop();
                const std::string_view bad = reader.Failed() ? reader.BadBytes() : reading->BadBytes();
                Tell(start, At(reading->Where(), NotText(reader.Form(), bad, R.HasEncoding)));
                stopped = true;
                break;
            }
            // On a terminal someone reads each answer as the line is typed,
            // so the answers go out after every read; elsewhere in blocks.
            if (Out->Terminal()) reading->Flush();
            if (Out->Failed() || n == 0) break;
        }
        if (!stopped) {
            reading->Finish();
            if (reading->NotText()) {  // it ended inside a character
                Tell(start, At(reading->Where(), NotText(reader.Form(), {}, R.HasEncoding)));
                stopped = true;
            }
        }
        if (stopped) status = ExitFailed;
        if (Out->Failed()) return OutputFailed();
        if (reading->Failed()) status = ExitFailed;
        else if (reading->HadBad() && status == ExitOk) status = ExitBadValues;
    }
    return Out->Failed() ? OutputFailed() : status;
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

int Usage(std::string_view Where, std::string_view What) {
    Complain(Where, What);
    return ExitUsage;
}

// Standard output from now on --output's file, which is none of the inputs
// a command may read: writing it would empty it before it is read.
int OpenOutput(const Request& R) {
    for (const std::string_view word : R.Words)
        if (word != "-" && SameFile(R.Output, std::string(word)))
            return Usage(R.Command, Format(Tr("--output=%s is also an input, which it would empty before it is read"),
                                           {ShowName(R.Output)}));
    if (!OutputTo(R.Output)) {
        Complain(R.Command, Format(Tr("cannot write %s: %s"), {ShowName(R.Output), IoErrorReason()}));
        return ExitFailed;
    }
    // A terminal no longer: plain text ends its lines as a file's do.
    const text::TextForm form = Out->Form();
    const bool chosen = Out->Chosen();
    *Out = Output(Stream::Out);
    if (chosen) Out->Choose(form, PlainCrLf(Stream::Out));
    return ExitOk;
}

int Dispatch(Request& R) {
    if (R.HasOutput)
        if (const int opened = OpenOutput(R); opened != ExitOk) return opened;
    const bool tableOptions = R.HasColumn || R.Header || R.Separator != 0 || R.HasNewColumn;
    if (R.Command == "list") {
        if (!R.Words.empty()) return Usage("list", Format(Tr("takes no argument, but got %s"), {QuoteInput(R.Words[0])}));
        if (tableOptions || R.Rows || R.HasEncoding || R.HasOutputForm)
            return Usage("list", Tr("takes no option but --json"));
        return List(R.Json);
    }
    const bool decode = R.Command == "decode", encode = R.Command == "encode", check = R.Command == "check";
    if (!decode && !encode && !check)
        return Usage("", Format(Tr("unknown command %s: expected encode, decode, check or list; see bindcalc-cli --help"),
                                {QuoteInput(R.Command)}));
    if (R.Json && !decode) return Usage(R.Command, Tr("--json applies to decode and list only"));
    if ((R.Header || R.Separator != 0 || R.HasNewColumn) && !R.HasColumn)
        return Usage(R.Command, Tr("--header, --csv, --tsv and --new-column are for a table: give its --column"));
    if (R.HasColumn) {
        if (R.Json) return Usage(R.Command, Tr("--json does not apply to a table"));
        if (R.Column.empty() || R.Column.find_first_not_of('0') == std::string::npos)
            return Usage(R.Command, Format(Tr("--column=%s: a column is a number from 1 or a header's name"), {QuoteInput(R.Column)}));
        if (R.Column.find_first_not_of("0123456789") == std::string::npos && R.Column.size() > 9)
            return Usage(R.Command, Format(Tr("--column=%s: no table has that many columns"), {QuoteInput(R.Column)}));
    }
    if (R.Json && R.HasOutputForm && !(R.OutputForm == text::TextForm{}))
        return Usage(R.Command, Tr("--json is UTF-8 always: --output-encoding cannot change it"));
    // Words or inputs: a word is a VALUE (decode) or NAME (encode) where
    // every argument is one, or could only be meant as one.
    bool inputs = check || tableOptions || R.Rows || R.HasEncoding;
    for (const std::string_view word : R.Words) {
        if (word == "-") inputs = true;
        const bool valid = decode ? calc::ParseBindValue(word).Ok() : calc::MatchBindArg(word).Row != nullptr;
        if (!valid && (Exists(std::string(word)) || LooksLikeFileName(word))) inputs = true;
    }
    if (!inputs && decode) {
        if (R.Words.empty())
            return Usage("decode", Tr("missing VALUE: a binding value, or FILE to read values from (- for standard input)"));
        if (R.Words.size() > 1)
            return Usage("decode", Format(Tr("one VALUE only, but %s follows %s; use decode - for many"),
                                          {QuoteInput(R.Words[1]), QuoteInput(R.Words[0])}));
        return DecodeOne(R.Words[0], R.Json);
    }
    if (!inputs) return Encode(R.Words);
    if (R.Words.empty()) {
        if (!check) return Usage(R.Command, Tr("missing FILE: give - for standard input"));
        R.Words.push_back("-");
    }
    return ReadInputs(R, R.Words);
}

// "--name=value" or "--name value": the value of option Name at Args[At],
// moving At past it; false if Args[At] is another option.
bool OptionValue(const std::vector<std::string>& Args, std::size_t& At, std::string_view Name, std::string& Value,
                 bool& Missing) {
    const std::string_view arg = Args[At];
    if (!arg.starts_with(Name)) return false;
    if (arg.size() > Name.size()) {
        if (arg[Name.size()] != '=') return false;
        Value = arg.substr(Name.size() + 1);
        return true;
    }
    Missing = At + 1 == Args.size();
    if (!Missing) Value = Args[++At];
    return true;
}

}  // namespace

int Run(const std::vector<std::string>& Args) {
    Output out(Stream::Out), err(Stream::Err);
    Out = &out;
    Err = &err;
    err.Choose({PlainEncoding(Stream::Err), false}, PlainCrLf(Stream::Err));
    Request r;
    bool optionsEnded = false;
    std::vector<std::string_view> words;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        std::string value;
        bool missing = false;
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
            r.Json = true;
        } else if (arg == "--rows") {
            r.Rows = true;
        } else if (arg == "--header") {
            r.Header = true;
        } else if (arg == "--csv" || arg == "--tsv") {
            r.Separator = arg == "--csv" ? ',' : '\t';
        } else if (OptionValue(Args, i, "--column", value, missing)) {
            if (missing) return Usage("", Tr("--column needs a COL: a number from 1 or a header's name"));
            r.HasColumn = true;
            r.Column = value;
        } else if (OptionValue(Args, i, "--output", value, missing) || OptionValue(Args, i, "-o", value, missing)) {
            if (missing || value.empty()) return Usage("", Tr("--output needs a FILE"));
            r.HasOutput = true;
            r.Output = value;
        } else if (OptionValue(Args, i, "--new-column", value, missing)) {
            if (missing) return Usage("", Tr("--new-column needs a NAME"));
            r.HasNewColumn = true;
            r.NewColumn = value;
        } else if (OptionValue(Args, i, "--encoding", value, missing) ||
                   OptionValue(Args, i, "--output-encoding", value, missing)) {
            const bool output = arg.starts_with("--output");
            text::TextForm form;
            if (missing || !ReadEncoding(value, form) || (!output && form.Mark && form.Code == text::Encoding::Utf8))
                return Usage("", Format(output ? Tr("--output-encoding=%s: expected utf-8, utf-8-bom, utf-16le, utf-16be or gbk")
                                               : Tr("--encoding=%s: expected utf-8, gbk, utf-16le or utf-16be"),
                                        {QuoteInput(value)}));
            if (output) {
                r.HasOutputForm = true;
                r.OutputForm = form;
            } else {
                r.HasEncoding = true;
                r.Unmarked = form.Code;
            }
        } else {
            return Usage("", Format(Tr("unknown option %s; see bindcalc-cli --help"), {QuoteInput(arg)}));
        }
    }
    if (words.empty()) return Usage("", Tr("missing command: expected encode, decode, check or list; see bindcalc-cli --help"));
    r.Command = words.front();
    r.Words.assign(words.begin() + 1, words.end());
    if (r.HasOutputForm) out.Choose(r.OutputForm, PlainCrLf(Stream::Out));
    else if (r.Json) out.Choose({}, PlainCrLf(Stream::Out));
    return Dispatch(r);
}

}  // namespace cli
