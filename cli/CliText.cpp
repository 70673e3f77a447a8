#include "cli/CliText.h"

#include <cstring>

namespace cli {

namespace {

// Length of the well-formed UTF-8 sequence at the start of S, or 0 if there
// is none (a stray continuation byte, an overlong form, a surrogate, a cut-off
// sequence).
std::size_t Utf8Sequence(std::string_view S) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(S[i]); };
    const unsigned char c = b(0);
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;       // overlong
        else if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;       // overlong
        else if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else
        return 0;
    if (S.size() < n) return 0;
    if (b(1) < lo || b(1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    return n;
}

void AppendJsonRow(std::string& Out, const calc::BindFlag& Row) {
    Out += "{\"position\":";
    calc::AppendDecimal(Out, static_cast<std::uint64_t>(Row.Position));
    Out += ",\"caption\":\"";
    Out += Row.Caption;
    Out += "\",\"weight\":";
    calc::AppendDecimal(Out, static_cast<std::uint64_t>(Row.Weight));
    Out += '}';
}

}  // namespace

std::string QuoteInput(std::string_view Shown, std::uint64_t Total) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    std::size_t i = 0;
    while (i < Shown.size()) {
        const unsigned char c = static_cast<unsigned char>(Shown[i]);
        if (c >= 0x80) {
            if (const std::size_t n = Utf8Sequence(Shown.substr(i)); n != 0) {
                out.append(Shown.substr(i, n));
                i += n;
                continue;
            }
            // Shown may end inside a character when only the start of a long
            // line was kept; that cut is not the user's fault, so drop it.
            if (Total > Shown.size() && Shown.size() - i < 4) {
                bool allTail = true;
                for (std::size_t j = i + 1; j < Shown.size(); ++j)
                    allTail = allTail && (static_cast<unsigned char>(Shown[j]) & 0xC0) == 0x80;
                if (allTail && c >= 0xC2 && c <= 0xF4) break;
            }
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
    if (Total > Shown.size()) {
        out.insert(out.size() - 1, "\xe2\x80\xa6");  // …
        out += " (";
        calc::AppendDecimal(out, Total);
        out += " bytes)";
    }
    return out;
}

void AppendRows(std::string& Out, std::int32_t Value) {
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        calc::AppendDecimal(Out, static_cast<std::uint64_t>(row->Position));
        Out += '\t';
        Out += row->Caption;
        Out += '\t';
        calc::AppendDecimal(Out, static_cast<std::uint64_t>(row->Weight));
        Out += '\n';
    }
}

void AppendJsonValue(std::string& Out, std::int32_t Value) {
    Out += "{\"value\":";
    Out += calc::BindValueText(Value);
    Out += ",\"flags\":[";
    bool first = true;
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        if (!first) Out += ',';
        first = false;
        AppendJsonRow(Out, *row);
    }
    Out += "]}\n";
}

void AppendJsonTable(std::string& Out) {
    Out += "{\"flags\":[";
    for (std::size_t i = 0; i < calc::BindFlags.size(); ++i) {
        if (i != 0) Out += ',';
        AppendJsonRow(Out, calc::BindFlags[i]);
    }
    Out += "]}\n";
}

void AppendBatchLine(std::string& Out, std::int32_t Value, bool Json) {
    if (Json) return AppendJsonValue(Out, Value);
    Out += calc::BindValueText(Value);
    Out += '\t';
    bool first = true;
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        if (!first) Out += ',';
        first = false;
        Out += row->Caption;
    }
    Out += '\n';
}

const BatchDecoder::LineTable& BatchDecoder::LinesFor(bool Json) {
    const auto make = [](bool json) {
        LineTable lines;
        for (std::int32_t v = 0; v <= calc::BindValueMask; ++v)
            if ((v & ~calc::BindValueMask) == 0) AppendBatchLine(lines[static_cast<std::size_t>(v)], v, json);
        return lines;
    };
    static const LineTable text = make(false), json = make(true);
    return Json ? json : text;
}

BatchDecoder::BatchDecoder(bool Json, ErrorSink Error) : Lines_(LinesFor(Json)), Error_(std::move(Error)) {}

void BatchDecoder::AddToLine(std::string_view Piece) {
    if (Shown_.size() < MaxShown) Shown_.append(Piece.substr(0, MaxShown - Shown_.size()));
    Reader_.Feed(Piece);
}

void BatchDecoder::EndLine(std::string& Out) {
    const std::uint64_t length = Reader_.Length();
    if (length != 0) {  // a blank line is no value and no error: skipped
        const calc::BindParse value = Reader_.Finish();
        if (value.Ok()) {
            Out += Lines_[static_cast<std::size_t>(value.Value)];
        } else {
            HadErrors_ = true;
            std::string message = "line ";
            calc::AppendDecimal(message, LineNumber_);
            message += ": ";
            message += QuoteInput(Shown_, length);
            message += " is not a binding value: ";
            message += calc::BindParseReason(value.Error);
            Error_(message);
        }
    }
    ++LineNumber_;
    Reader_ = {};
    Shown_.clear();
}

void BatchDecoder::Feed(std::string_view Chunk, std::string& Out) {
    if (Chunk.empty()) return;
    if (PendingCr_) {
        PendingCr_ = false;
        if (Chunk.front() != '\n') AddToLine("\r");  // a CR on its own stays in the line
    }
    while (!Chunk.empty()) {
        const void* nl = std::memchr(Chunk.data(), '\n', Chunk.size());
        if (nl == nullptr) {
            // The line goes on in the next chunk. A CR at the very end may be
            // the first half of a CRLF: keep it back until that is known.
            if (Chunk.back() == '\r') {
                PendingCr_ = true;
                Chunk.remove_suffix(1);
            }
            AddToLine(Chunk);
            return;
        }
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nl) - Chunk.data());
        std::string_view line = Chunk.substr(0, at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        AddToLine(line);
        EndLine(Out);
        Chunk.remove_prefix(at + 1);
    }
}

void BatchDecoder::Finish(std::string& Out) {
    // A CR held back at the very end ends the last line like a CRLF would.
    PendingCr_ = false;
    if (Reader_.Length() != 0) EndLine(Out);
}

}  // namespace cli
