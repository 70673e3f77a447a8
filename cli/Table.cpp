#include "cli/Table.h"

#include "cli/Messages.h"
#include "text/Decimal.h"

#include <algorithm>
#include <cstring>

namespace cli {

namespace {

// The out and messages buffers are handed on once they pass this.
constexpr std::size_t Block = std::size_t{64} * 1024;

// What parts names in a cell of captions: decode writes CellJoin; a space,
// a tab or a comma, as people type lists, do too.
bool PartsNames(char C) { return C == CellJoin[0] || C == ' ' || C == '\t' || C == ','; }

// A name longer than this is no caption, whatever it holds.
constexpr std::size_t NameMost = 64;

}  // namespace

TableRows::TableRows(const TableSetup& How, BatchSink& Sink)
    : how_(How), sink_(Sink), target_(How.Column != 0 ? How.Column - 1 : 0) {
    // Each value's new cell, made once: the captions for decode, the
    // digits for encode.
    for (std::int32_t v = 0; v <= calc::BindValueMask; ++v) {
        if ((v & ~calc::BindValueMask) != 0) continue;
        const std::size_t from = cells_.size();
        if (how_.Task == TableTask::Encode) cells_ += calc::BindValueText(v);
        else AppendCaptions(cells_, v, CellJoin);
        cellAt_[static_cast<std::size_t>(v)] = {static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(cells_.size() - from)};
    }
}

std::string_view TableRows::CaptionsCell(std::int32_t Value) const {
    const Span at = cellAt_[static_cast<std::size_t>(Value)];
    return std::string_view(cells_).substr(at.Offset, at.Length);
}

std::string TableRows::Where() const {
    return Format(how_.Cells ? Tr("row %s") : Tr("line %s"), {text::Decimal(row_)});
}

std::string TableRows::Location() const {
    if (!how_.Cells) return Where();
    const std::string row = text::Decimal(row_), column = text::Decimal(target_ + 1);
    if (columnShown_.empty()) return Format(Tr("row %s, column %s"), {row, column});
    return Format(Tr("row %s, column %s (%s)"), {row, column, columnShown_});
}

void TableRows::Report(std::string_view Message) {
    messages_ += how_.MessageStart;
    messages_ += Message;
    messages_ += '\n';
    // Where the order shows, the rows before go out before the message.
    const bool headerHeld = how_.Header && row_ == 1;
    if (how_.KeepOrder && !headerHeld) Send();
    else if (messages_.size() >= Block) {
        sink_.Messages(messages_);
        messages_.clear();
    }
}

void TableRows::Send() {
    if (!out_.empty()) sink_.Answers(out_);
    out_.clear();
    rowOut_ = 0;
    if (!messages_.empty()) sink_.Messages(messages_);
    messages_.clear();
}

void TableRows::Flush() {
    if (failed_ || (how_.Header && row_ == 1)) return;
    if (rowOut_ != 0) {
        sink_.Answers(std::string_view(out_).substr(0, rowOut_));
        out_.erase(0, rowOut_);
        rowOut_ = 0;
    }
    if (!messages_.empty()) sink_.Messages(messages_);
    messages_.clear();
}

void TableRows::Text(std::string_view Piece) {
    if (how_.Header && row_ == 1) headerBytes_ += Piece.size();
    if (how_.Cells && how_.Task != TableTask::Check) out_.append(Piece);
}

void TableRows::CellText(std::string_view Piece) {
    if (Piece.empty()) return;
    if (how_.Header && row_ == 1) {
        std::string& cell = headerCells_.back();
        cell.append(Piece.substr(0, HeaderMost - std::min(cell.size(), HeaderMost)));
        return;
    }
    if (cell_ != target_) return;
    const std::size_t keep = std::min(Piece.size(), QuoteKeep - shownSize_);
    std::memcpy(shown_.data() + shownSize_, Piece.data(), keep);
    shownSize_ += keep;
    length_ += Piece.size();
    if (how_.Task != TableTask::Encode) {
        value_.Feed(Piece);
        return;
    }
    // Names, parted by spaces, commas or CellJoin; each read as it ends.
    for (const char c : Piece) {
        if (!PartsNames(c)) {
            if (name_.size() < NameMost + QuoteKeep) name_ += c;
            ++nameLength_;
            continue;
        }
        EndName();
    }
}

void TableRows::EndCell() {
    EndName();
    if (cell_ == target_ && !(how_.Header && row_ == 1)) sawTarget_ = true;
}

// The end of a name in the column's cell (encode).
void TableRows::EndName() {
    if (how_.Task != TableTask::Encode || nameLength_ == 0) return;
    const calc::BindArgMatch match =
        nameLength_ <= NameMost ? calc::MatchBindArg(name_) : calc::BindArgMatch{calc::BindArgError::NoSuchCaption};
    if (match.Row != nullptr) names_ |= match.Row->Weight;  // | rather than +: twice counts once
    else if (badName_.empty()) badName_ = NoRestriction(std::string_view(name_).substr(0, QuoteKeep), nameLength_, match);
    name_.clear();
    nameLength_ = 0;
}

void TableRows::EndHeader(std::string_view LineEnd) {
    if (how_.Column == 0) {
        std::size_t found = 0, first = 0;
        for (std::size_t i = 0; i < headerCells_.size(); ++i)
            if (headerCells_[i] == how_.ColumnName && found++ == 0) first = i;
        if (found != 1) {
            failed_ = true;
            std::string names;
            for (std::size_t i = 0; i < headerCells_.size() && i < 12; ++i) {
                if (i != 0) names += ", ";
                names += QuoteInput(headerCells_[i]);
            }
            if (headerCells_.size() > 12) names += ", \xe2\x80\xa6";
            Report(found == 0 ? Format(Tr("the header (row 1) names no column %s; it has %s"),
                                       {QuoteInput(how_.ColumnName), names})
                              : Format(Tr("the header (row 1) names %s more than once; give the column's number"),
                                       {QuoteInput(how_.ColumnName)}));
            out_.clear();
            Send();
            return;
        }
        target_ = first;
    }
    if (target_ < headerCells_.size()) columnShown_ = QuoteInput(headerCells_[target_]);
    // The new column's name, quoted as the table quotes a cell that needs it.
    std::string name = how_.NewColumn;
    if (name.find_first_of(std::string{how_.Separator, '"', '\r', '\n'}) != std::string::npos) {
        std::string quoted = "\"";
        for (const char c : name) {
            if (c == '"') quoted += '"';
            quoted += c;
        }
        name = quoted + '"';
    }
    Text(std::string(1, how_.Separator) + name);
    Text(LineEnd);
    headerCells_.clear();
    Send();
}

void TableRows::EndRow(std::string_view LineEnd) {
    EndCell();
    if (how_.Header && row_ == 1) {
        EndHeader(LineEnd);
    } else if (!rowBegun_) {
        // A blank row is kept as it is, and holds nothing to read; a blank
        // line of names names nothing: 0.
        if (how_.Cells) Text(LineEnd);
        else if (how_.Task == TableTask::Encode) out_ += "0\n";
    } else {
        std::string message;
        std::string_view cell;
        if (!sawTarget_) {
            message = Format(Tr("row %s has no column %s (it has %s)"),
                             {text::Decimal(row_), text::Decimal(target_ + 1), text::Decimal(cell_ + 1)});
        } else if (how_.Task == TableTask::Encode) {
            if (badName_.empty()) cell = ValueCell(names_);
            else message = At(Location(), badName_);
        } else if (const calc::BindParse value = value_.Finish(); value.Ok()) {
            if (how_.Task == TableTask::Decode) cell = CaptionsCell(value.Value);
        } else {
            const std::string_view shown(shown_.data(), shownSize_);
            message = At(Location(), Format(Tr("%s is not a binding value: %s"),
                                            {QuoteInput(shown, length_), BadValueReason(shown, value.Error)}));
        }
        if (how_.Cells) {
            if (how_.Task != TableTask::Check) {
                out_ += how_.Separator;
                out_ += cell;
                out_ += LineEnd;
            }
        } else if (how_.Task != TableTask::Check) {
            out_ += cell;
            out_ += '\n';
        }
        if (!message.empty()) {
            hadBad_ = true;
            Report(message);
        }
    }
    ++row_;
    cell_ = 0;
    rowBegun_ = cellBegun_ = quoted_ = quoteSeen_ = sawTarget_ = false;
    shownSize_ = 0;
    length_ = 0;
    value_ = {};
    names_ = 0;
    if (!badName_.empty()) badName_.clear();
    if (!failed_ && (out_.size() >= Block || messages_.size() >= Block)) Send();
    rowOut_ = out_.size();
}

void TableRows::Stop() {
    out_.resize(rowOut_);
    Send();
}

// From the start of a row, each row that ends in Chunk and has no quote in
// it: its cells found by their separators, the column's cell read whole,
// the row ended as the general way below ends it. Returns where the first
// row that is not of that kind starts.
const char* TableRows::WholeRows(const char* P, const char* End, const char*& Emit) {
    const char sep = how_.Separator;
    while (P != End) {
        const void* found = std::memchr(P, '\n', static_cast<std::size_t>(End - P));
        if (found == nullptr) return P;
        const char* const lf = static_cast<const char*>(found);
        if (std::memchr(P, '"', static_cast<std::size_t>(lf - P)) != nullptr) return P;
        const bool crlf = lf != P && lf[-1] == '\r';
        const char* const rowEnd = crlf ? lf - 1 : lf;
        if (rowEnd != P) {
            rowBegun_ = true;
            // The column's cell: after target_ separators, up to the next.
            const char* cell = P;
            std::size_t at = 0;
            for (; at < target_; ++at) {
                const void* next = std::memchr(cell, sep, static_cast<std::size_t>(rowEnd - cell));
                if (next == nullptr) break;
                cell = static_cast<const char*>(next) + 1;
            }
            cell_ = at;
            if (at == target_) {
                const void* next = std::memchr(cell, sep, static_cast<std::size_t>(rowEnd - cell));
                const char* const cellEnd = next != nullptr ? static_cast<const char*>(next) : rowEnd;
                CellText(std::string_view(cell, static_cast<std::size_t>(cellEnd - cell)));
                sawTarget_ = true;
            }
        }
        if (rowEnd > Emit) Text(std::string_view(Emit, static_cast<std::size_t>(rowEnd - Emit)));
        EndRow(crlf ? "\r\n" : "\n");
        P = Emit = lf + 1;
    }
    return P;
}

void TableRows::Feed(std::string_view Chunk) {
    if (failed_ || Chunk.empty()) return;
    const char* p = Chunk.data();
    const char* const end = p + Chunk.size();
    const char* emit = p;  // the bytes from here on are not yet in the text
    const auto textUpTo = [&](const char* To) {
        if (To > emit) Text(std::string_view(emit, static_cast<std::size_t>(To - emit)));
        emit = To;
    };
    const auto startCell = [&]() {
        cellBegun_ = rowBegun_ = true;
        if (how_.Header && row_ == 1) {
            headerCells_.emplace_back();
            if (headerBytes_ > HeaderMost) {
                failed_ = true;
                Report(Format(Tr("row 1 is longer than %s bytes: no header of a table"), {text::Decimal(HeaderMost)}));
                out_.clear();
                Send();
            }
        }
    };
    if (heldCr_) {
        heldCr_ = false;
        if (*p == '\n') {
            EndRow("\r\n");
            emit = ++p;
        } else {
            // A CR alone, in a cell.
            if (!cellBegun_) startCell();
            Text("\r");
            CellText("\r");
        }
    }
    while (p < end && !failed_) {
        // Whole rows without quotes, as most are, a row at a time.
        if (!rowBegun_ && !(how_.Header && row_ == 1) && how_.Cells) {
            p = WholeRows(p, end, emit);
            if (p == end) break;
        }
        if (quoted_) {
            if (quoteSeen_) {
                quoteSeen_ = false;
                if (*p == '"') {  // doubled: a quote in the cell
                    CellText("\"");
                    ++p;
                    continue;
                }
                quoted_ = false;  // the quote closed it; what follows up to the separator is the cell's still
                continue;
            }
            const void* quote = std::memchr(p, '"', static_cast<std::size_t>(end - p));
            const char* const q = quote != nullptr ? static_cast<const char*>(quote) : end;
            CellText(std::string_view(p, static_cast<std::size_t>(q - p)));
            if (q == end) break;
            p = q + 1;
            quoteSeen_ = true;
            continue;
        }
        // A cell begins with its first byte; a line end before any is a blank row.
        if (!cellBegun_ && (rowBegun_ || (*p != '\n' && *p != '\r'))) {
            startCell();
            if (failed_) return;
            if (how_.Cells && *p == '"') {
                quoted_ = true;
                ++p;
                continue;
            }
        }
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r' && !(how_.Cells && *q == how_.Separator)) ++q;
        CellText(std::string_view(p, static_cast<std::size_t>(q - p)));
        p = q;
        if (p == end) break;
        if (*p == '\n') {
            textUpTo(p);
            EndRow("\n");
            emit = ++p;
        } else if (*p == '\r') {
            if (p + 1 == end) {  // a CRLF, or a CR in the cell: the next chunk tells
                textUpTo(p);
                heldCr_ = true;
                emit = ++p;
            } else if (p[1] == '\n') {
                textUpTo(p);
                EndRow("\r\n");
                emit = p += 2;
            } else {
                if (!cellBegun_) startCell();
                CellText("\r");
                ++p;
            }
        } else {  // the separator
            EndCell();
            ++cell_;
            ++p;
            cellBegun_ = false;
        }
    }
    if (!failed_) textUpTo(end);
}

void TableRows::Finish() {
    if (failed_) return;
    if (heldCr_) {
        heldCr_ = false;
        EndRow("\r");
    } else if (rowBegun_ || quoted_) {
        if (quoted_ && !quoteSeen_) {
            hadBad_ = true;
            Report(Format(Tr("row %s: a quoted cell is not closed by the end of the text"), {text::Decimal(row_)}));
        }
        EndRow("");
    }
    Send();
}

}  // namespace cli
