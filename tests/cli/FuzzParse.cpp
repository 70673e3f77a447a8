// libFuzzer target for everything bindcalc-cli reads: values, encode
// arguments and decode - input. It checks what must hold for any bytes, not
// just that nothing crashes:
// - an accepted value is exactly its digits: "4294967586" must not come back
//   as 290 (2^32 + 290) and "0383" only as 383;
// - all digits yet refused means too large, above 383 or bit 7, nothing else;
// - a row matched is the caption byte for byte, or its position in digits;
// - a value read in two pieces reads as the whole;
// - decode - gives the same lines and messages wherever its blocks end, and
//   the same as when every line goes the general way, in text and in JSON;
//   row for row, a line out for every line in;
// - a quoted input is valid UTF-8 with no control characters;
// - a table, read as CSV (by a column's number and by its name) or as a file
//   of names, gives the same rows and messages wherever its blocks end;
// - text read in each encoding is the same wherever its pieces end, and
//   what is read, written back, reads the same.
#include "calc/BindParse.h"
#include "text/Utf8.h"
#include "cli/BatchDecoder.h"
#include "cli/CliText.h"
#include "cli/Table.h"
#include "text/Encoding.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool Holds) {
    if (!Holds) std::abort();
}

bool AllDigits(std::string_view S) {
    if (S.empty()) return false;
    for (char c : S)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string_view WithoutLeadingZeros(std::string_view S) {
    while (S.size() > 1 && S.front() == '0') S.remove_prefix(1);
    return S;
}

bool ValidUtf8WithoutControls(std::string_view S) {
    for (std::size_t i = 0; i < S.size();) {
        const auto c = static_cast<unsigned char>(S[i]);
        const std::size_t n = text::Utf8CharLength(S.substr(i));
        if (n == 0 || c < 0x20 || c == 0x7F) return false;
        i += n;
    }
    return true;
}

struct Decoded final : cli::BatchSink {
    std::string Out;
    std::string Errors;  // the messages, a line each
    void Answers(std::string_view Lines) override { Out += Lines; }
    void Messages(std::string_view Lines) override { Errors += Lines; }
};

using Quick = cli::BatchDecoder::Setup::Quick;

cli::BatchDecoder::Setup How(bool Json, Quick Path = Quick::Best, cli::LineAnswer Answer = cli::LineAnswer::Keyed) {
    cli::BatchDecoder::Setup how;
    how.Json = Json;
    how.Path = Path;
    how.Answer = Answer;
    return how;
}

Decoded DecodeIn(std::string_view Input, std::size_t Cut, bool Json = false, Quick Path = Quick::Best,
                 cli::LineAnswer Answer = cli::LineAnswer::Keyed) {
    Decoded d;
    cli::BatchDecoder decoder(How(Json, Path, Answer), d);
    decoder.Feed(Input.substr(0, Cut));
    decoder.Feed(Input.substr(Cut));
    decoder.Finish();
    return d;
}

// A byte at a time no line is ever whole in one chunk, so every line takes
// the general way: the oracle for the quick one.
Decoded DecodeBytewise(std::string_view Input, bool Json = false, cli::LineAnswer Answer = cli::LineAnswer::Keyed) {
    Decoded d;
    cli::BatchDecoder decoder(How(Json, Quick::Best, Answer), d);
    for (std::size_t i = 0; i < Input.size(); ++i) decoder.Feed(Input.substr(i, 1));
    decoder.Finish();
    return d;
}

Decoded TableIn(std::string_view Input, std::size_t Cut, const cli::TableSetup& How, bool Bytewise = false) {
    Decoded d;
    cli::TableRows rows(How, d);
    if (Bytewise) {
        for (std::size_t i = 0; i < Input.size(); ++i) rows.Feed(Input.substr(i, 1));
    } else {
        rows.Feed(Input.substr(0, Cut));
        rows.Feed(Input.substr(Cut));
    }
    rows.Finish();
    return d;
}

std::string TextIn(std::string_view Bytes, std::size_t Cut, text::Encoding Unmarked, bool& Failed) {
    text::TextReader reader(Unmarked);
    std::string out(reader.Read(Bytes.substr(0, Cut)));
    out.append(reader.Read(Bytes.substr(Cut)));
    out.append(reader.Finish());
    Failed = reader.Failed();
    return out;
}

// Text read as the tool reads values: checked as UTF-8 by the TextReader,
// or by the decoder (CheckText), in two pieces; where it stops being text,
// what was answered, the line and the bad bytes.
struct CheckedRead {
    Decoded Read;
    bool NotText = false;
    std::uint64_t Line = 0;
    std::string Bad;
    bool operator==(const CheckedRead& Other) const {
        return Read.Out == Other.Read.Out && Read.Errors == Other.Read.Errors && NotText == Other.NotText &&
               Line == Other.Line && Bad == Other.Bad;
    }
};

CheckedRead ReadChecked(std::string_view Bytes, std::size_t Cut, bool ByDecoder) {
    CheckedRead r;
    text::TextReader reader(text::Encoding::Utf8, !ByDecoder);
    cli::BatchDecoder::Setup how = How(false);
    how.CheckText = ByDecoder;
    cli::BatchDecoder decoder(how, r.Read);
    const auto failed = [&] { return reader.Failed() || decoder.NotText(); };
    decoder.Feed(reader.Read(Bytes.substr(0, Cut)));
    if (!failed()) decoder.Feed(reader.Read(Bytes.substr(Cut)));
    if (!failed()) decoder.Feed(reader.Finish());
    if (failed()) decoder.Flush();
    else decoder.Finish();
    if (failed()) {
        r.NotText = true;
        r.Line = decoder.Line();
        r.Bad = reader.Failed() ? reader.BadBytes() : decoder.BadBytes();
    }
    return r;
}

bool StartsWithMark(std::string_view Bytes, text::Encoding Unmarked) {
    using enum text::Encoding;
    for (const text::Encoding e : {Utf8, Utf16Le, Utf16Be, Gb18030})
        if ((e != Gb18030 || Unmarked == Gb18030) && Bytes.starts_with(text::MarkOf(e))) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);

    const calc::BindParse value = calc::ParseBindValue(text);
    if (value.Ok()) {
        Check(AllDigits(text));
        Check(value.Value >= 0 && value.Value <= calc::BindValueMask && (value.Value & 128) == 0);
        Check(WithoutLeadingZeros(text) == calc::BindValueText(value.Value));
    } else if (AllDigits(text)) {
        const std::string_view digits = WithoutLeadingZeros(text);
        const bool beyond32 = digits.size() > 10 || (digits.size() == 10 && digits > "2147483647");
        Check((value.Error == calc::BindParseError::TooLarge) == beyond32);
        Check(value.Error == calc::BindParseError::TooLarge || value.Error == calc::BindParseError::AboveMax ||
              value.Error == calc::BindParseError::NoRestriction);
    }

    const std::size_t cut = Size == 0 ? 0 : Data[0] % (Size + 1);
    calc::BindValueReader reader;
    reader.Feed(text.substr(0, cut));
    reader.Feed(text.substr(cut));
    const calc::BindParse split = reader.Finish();
    Check(split.Error == value.Error && split.Value == value.Value);

    const calc::BindArgMatch arg = calc::MatchBindArg(text);
    Check((arg.Row != nullptr) == (arg.Error == calc::BindArgError::None));
    Check((arg.LooksLike != nullptr) == (arg.Error == calc::BindArgError::LookAlike));
    if (arg.LooksLike != nullptr) Check(arg.LooksLike->Caption != text && arg.Unlike != arg.Like);
    if (arg.Row != nullptr)
        Check(arg.Row->Caption == text ||
              (AllDigits(text) && WithoutLeadingZeros(text) == calc::BindValueText(arg.Row->Position)));

    Check(ValidUtf8WithoutControls(cli::QuoteInput(text)));

    const Decoded whole = DecodeIn(text, 0);
    const Decoded parts = DecodeIn(text, cut);
    Check(whole.Out == parts.Out && whole.Errors == parts.Errors);
    const Decoded bytewise = DecodeBytewise(text);
    Check(whole.Out == bytewise.Out && whole.Errors == bytewise.Errors);
    const Decoded baseline = DecodeIn(text, cut, false, Quick::Baseline);
    Check(baseline.Out == bytewise.Out && baseline.Errors == bytewise.Errors);
    const Decoded json = DecodeIn(text, cut, true), jsonBytewise = DecodeBytewise(text, true);
    Check(json.Out == jsonBytewise.Out && json.Errors == jsonBytewise.Errors);
    // Row for row: as many lines out as in, whatever they hold.
    const Decoded rows = DecodeIn(text, cut, false, Quick::Best, cli::LineAnswer::Rows);
    Check(rows.Out == DecodeBytewise(text, false, cli::LineAnswer::Rows).Out);
    std::size_t linesIn = 0, linesOut = 0;
    for (std::size_t i = 0; i < text.size(); ++i) linesIn += text[i] == '\n' || (i + 1 == text.size() && text[i] != '\r');
    if (!text.empty() && text.back() == '\r') ++linesIn;
    for (const char c : rows.Out) linesOut += c == '\n';
    Check(linesIn == linesOut);
    for (std::size_t at = 0, nl; (nl = whole.Errors.find('\n', at)) != std::string::npos; at = nl + 1)
        Check(ValidUtf8WithoutControls(std::string_view(whole.Errors).substr(at, nl - at)));

    // UTF-8 checked where the lines are read stops where it would before.
    Check(ReadChecked(text, cut, false) == ReadChecked(text, cut, true));

    cli::TableSetup byNumber;
    byNumber.Column = 2;
    cli::TableSetup byName;
    byName.ColumnName = "b";
    byName.Header = true;
    byName.NewColumn = "c";
    cli::TableSetup names;
    names.Task = cli::TableTask::Encode;
    names.Cells = false;
    names.Column = 1;
    for (const cli::TableSetup& how : {byNumber, byName, names}) {
        const Decoded one = TableIn(text, 0, how), two = TableIn(text, cut, how), bytes = TableIn(text, 0, how, true);
        Check(one.Out == two.Out && one.Errors == two.Errors && one.Out == bytes.Out && one.Errors == bytes.Errors);
    }

    for (const text::Encoding e : {text::Encoding::Utf8, text::Encoding::Gb18030, text::Encoding::Utf16Le}) {
        bool failedWhole = false, failedCut = false;
        const std::string read = TextIn(text, 0, e, failedWhole), readCut = TextIn(text, cut, e, failedCut);
        Check(failedWhole == failedCut && (failedWhole || read == readCut));
        if (failedWhole) continue;
        // Written back with its mark, any text reads as it was; without,
        // only where its bytes do not begin with what is read as a mark.
        for (const bool marked : {true, false}) {
            std::string back(marked ? text::MarkOf(e) : std::string_view());
            text::AppendEncoded(back, read, e);
            if (!marked && StartsWithMark(back, e)) continue;
            text::TextReader again(e);
            std::string reread(again.Read(back));
            reread.append(again.Finish());
            Check(!again.Failed() && reread == read);
        }
    }
    return 0;
}
