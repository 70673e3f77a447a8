// The reader of a table, CSV or TSV, as spreadsheets and databases write
// them (RFC 4180: a cell may be quoted, a quote in it doubled, and a quoted
// cell may hold separators and line breaks; rows end in CRLF or LF), fed
// the text in chunks of any size. One column of it is read, by its number
// or by the name its header gives it, and each row is written back as it
// came, byte for byte, with one cell more at its end: the captions of the
// value the column holds (decode), or the value of the captions (encode);
// or only checked. Also the reader of a file of names, a line a cell.
#pragma once

#include "calc/BindParse.h"
#include "cli/BatchDecoder.h"
#include "cli/CliText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class TableTask { Decode, Encode, Check };

struct TableSetup {
    TableTask Task = TableTask::Decode;
    // What parts cells: ',' or '\t'; none: each line is one cell, written
    // back as the new cell alone, a line each (encode - on a file of names).
    bool Cells = true;
    char Separator = ',';
    // The column, from 1; or 0, and the name the header gives it.
    std::size_t Column = 0;
    std::string ColumnName;
    // Whether the first row is the header, which is kept, the new column's
    // name, NewColumn, added to it (quoted where the table needs it).
    bool Header = false;
    std::string NewColumn;
    std::string MessageStart;  // as BatchDecoder's
    bool KeepOrder = false;    // as BatchDecoder's
};

// A row's header gives no more than this many bytes to read a column's name
// from: a first row longer is no header.
inline constexpr std::size_t HeaderMost = std::size_t{64} * 1024;

class TableRows {
public:
    TableRows(const TableSetup& How, BatchSink& Sink);
    void Feed(std::string_view Chunk);
    // Hands on the rows read whole so far, and their messages, where someone
    // reads them as they are typed; the header waits for its row's end.
    void Flush();
    void Finish();
    // The end, where the text stops being text: the rows read whole go
    // out, nothing of the one it stopped in.
    void Stop();
    // Rows with no binding value (or no such column, or names that name
    // none), each reported, its new cell empty.
    bool HadBadRows() const { return hadBad_; }
    // The header lacks the column: reported, and nothing of the table written.
    bool Failed() const { return failed_; }
    // Where the reading is, for a message about the text fed so far:
    // "row 3" ("line 3" for a file of names).
    std::string Where() const;

private:
    const char* WholeRows(const char* P, const char* End, const char*& Emit);
    void Text(std::string_view Piece);  // to the table's text as it goes out
    void CellText(std::string_view Piece);  // the content of the column's cell
    void EndCell();
    void EndName();
    void EndRow(std::string_view LineEnd);
    void EndHeader(std::string_view LineEnd);
    void Report(std::string_view Message);
    // A valid value's new cell.
    std::string_view CaptionsCell(std::int32_t Value) const;
    std::string_view ValueCell(std::int32_t Value) const { return CaptionsCell(Value); }
    void Send();
    std::string Location() const;

    TableSetup how_;
    BatchSink& sink_;
    struct Span {
        std::uint32_t Offset = 0, Length = 0;
    };
    std::string cells_;  // the new cell of each valid value, one after another
    std::array<Span, calc::BindValueMask + 1> cellAt_{};
    std::string out_, messages_;
    std::size_t rowOut_ = 0;  // where in out_ the row being read begins
    bool failed_ = false, hadBad_ = false;
    // Where the reading is: the row (from 1), its cell (from 0), whether
    // anything of the row has come, and the quoting of the cell.
    std::uint64_t row_ = 1;
    std::size_t cell_ = 0;
    bool rowBegun_ = false;
    bool cellBegun_ = false;
    bool quoted_ = false;     // in a quoted cell
    bool quoteSeen_ = false;  // in it, a quote that ends it, or begins a doubled one
    bool heldCr_ = false;     // a CR outside quotes: a CRLF, or a CR in a cell
    std::size_t target_ = 0;  // the column's cell, from 0 (once the header has said)
    // The column's cell in this row: its first QuoteKeep bytes, its length,
    // and what it reads as.
    bool sawTarget_ = false;
    std::array<char, QuoteKeep> shown_{};
    std::size_t shownSize_ = 0;
    std::uint64_t length_ = 0;
    calc::BindValueReader value_;
    // encode: the names the cell has read so far.
    std::int32_t names_ = 0;
    std::string name_;  // the name being read, its first bytes
    std::uint64_t nameLength_ = 0;
    std::string badName_;  // the first name that names nothing, and why
    // The header: each cell's start, to find the column by its name and
    // name it in messages.
    std::vector<std::string> headerCells_;
    std::uint64_t headerBytes_ = 0;  // of the header row so far, which check does not write
    std::string columnShown_;  // the column's header, quoted, for messages
};

}  // namespace cli
