#include "cli/CliText.h"

#include "cli/Messages.h"
#include "text/Decimal.h"
#include "text/Utf8.h"

namespace cli {

namespace {

void AppendJsonRow(std::string& Out, const calc::BindFlag& Row) {
    Out += "{\"position\":";
    text::AppendDecimal(Out, static_cast<unsigned>(Row.Position));
    Out += ",\"caption\":\"";
    Out += Row.Caption;
    Out += "\",\"weight\":";
    text::AppendDecimal(Out, static_cast<unsigned>(Row.Weight));
    Out += '}';
}

}  // namespace

std::string QuoteInput(std::string_view Start, std::uint64_t Total) {
    static const char hex[] = "0123456789abcdef";
    const bool cut = Total > QuoteMax;
    const std::string_view shown = cut ? Start.substr(0, text::Utf8Cut(Start, QuoteMax)) : Start;
    std::string out = "\"";
    std::size_t i = 0;
    while (i < shown.size()) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        if (const std::size_t n = text::Utf8CharLength(shown.substr(i)); n > 1) {
            out.append(shown.substr(i, n));
            i += n;
            continue;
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
    if (cut) out += "\xe2\x80\xa6";  // …
    out += '"';
    if (!cut) return out;
    return Format(Tr("%s (%s bytes)"), {out, text::Decimal(Total)});
}

void AppendRows(std::string& Out, std::int32_t Value) {
    for (const calc::BindFlag* row : calc::DecodeBindValue(Value)) {
        text::AppendDecimal(Out, static_cast<unsigned>(row->Position));
        Out += '\t';
        Out += row->Caption;
        Out += '\t';
        text::AppendDecimal(Out, static_cast<unsigned>(row->Weight));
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

}  // namespace cli
