// A table is fed whatever blocks the reads return; what comes out must not
// depend on where they end. The whole program runs tables in cases.toml,
// where a file comes in one read; this cuts them everywhere.
#include "cli/Table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Written final : cli::BatchSink {
    std::string Out, Said;
    void Answers(std::string_view Lines) override { Out += Lines; }
    void Messages(std::string_view Lines) override { Said += Lines; }
};

Written Read(const cli::TableSetup& How, std::string_view Text, const std::vector<std::size_t>& Cuts) {
    Written w;
    cli::TableRows rows(How, w);
    std::size_t from = 0;
    for (const std::size_t cut : Cuts) {
        rows.Feed(Text.substr(from, cut - from));
        from = cut;
    }
    rows.Feed(Text.substr(from));
    rows.Finish();
    return w;
}

cli::TableSetup Table(cli::TableTask Task, const std::string& Column, bool Cells = true) {
    cli::TableSetup how;
    how.Task = Task;
    how.Cells = Cells;
    if (Column.find_first_not_of("0123456789") == std::string::npos) {
        how.Column = std::stoul(Column);
    } else {
        how.ColumnName = Column;
        how.Header = true;
    }
    how.NewColumn = Task == cli::TableTask::Encode ? "value" : "captions";
    return how;
}

}  // namespace

TEST(TableRows, SameTableWhereverTheBlocksEnd) {
    struct Case {
        const char* What;
        cli::TableSetup How;
        std::string Text;
        std::string Out;  // whole, as one block
    };
    const Case cases[] = {
        {"quotes, doubled quotes, a comma and a CRLF in a cell, CRLF rows, a blank row, a bad and a short one",
         Table(cli::TableTask::Decode, "bind"),
         "id,\"na\"\"me\",bind\r\n1,\"a, \"\"b\"\"\r\nc\",290\r\n\r\n2,x,200\r\n3\r\n4,y,\"3\"\r\n5,z,383",
         "id,\"na\"\"me\",bind,captions\r\n1,\"a, \"\"b\"\"\r\nc\",290,禁止交易|禁止爆出|禁止摆摊\r\n\r\n2,x,200,\r\n3,\r\n"
         "4,y,\"3\",禁止丢|禁止交易\r\n5,z,383,禁止丢|禁止交易|禁止存|禁止修|禁止出售|禁止爆出|丢弃消失|禁止摆摊"},
        {"a CR alone in a cell, and a last row ending in CR", Table(cli::TableTask::Decode, "2"),
         "a\r,3\nb,29\r0\nc,0\r", "a\r,3,禁止丢|禁止交易\nb,29\r0,\nc,0,\r"},
        {"encode: names in quoted cells with the separator in them", Table(cli::TableTask::Encode, "2"),
         "1,\"禁止丢,2\"\n2,\"禁止摆摊 | 1\"\n3,\"\"\n", "1,\"禁止丢,2\",3\n2,\"禁止摆摊 | 1\",257\n3,\"\",0\n"},
        {"encode: a file of names, a line a cell", Table(cli::TableTask::Encode, "1", false),
         "禁止丢 2\r\n\nx\n6", "3\n0\n\n32\n"},
        {"check: nothing written", Table(cli::TableTask::Check, "1"), "3\n128\n\"x\n", ""},
    };
    for (const Case& c : cases) {
        const Written whole = Read(c.How, c.Text, {});
        EXPECT_EQ(whole.Out, c.Out) << c.What;
        for (std::size_t a = 0; a <= c.Text.size(); ++a)
            for (std::size_t b = a; b <= c.Text.size(); ++b) {
                const Written split = Read(c.How, c.Text, {a, b});
                ASSERT_EQ(split.Out, whole.Out) << c.What << ": cut at " << a << " and " << b;
                ASSERT_EQ(split.Said, whole.Said) << c.What << ": cut at " << a << " and " << b;
            }
    }
}

TEST(TableRows, ReportsEachBadRowWithItsPlace) {
    const Written w = Read(Table(cli::TableTask::Decode, "bind"), "id,bind\n1,3\n2,x\n3\n4,\"5\n", {});
    EXPECT_EQ(w.Said,
              "row 3, column 2 (\"bind\"): \"x\" is not a binding value: not a plain decimal number: only the digits 0 to "
              "9 may appear\nrow 4 has no column 2 (it has 1)\nrow 5: a quoted cell is not closed by the end of the text\n"
              "row 5, column 2 (\"bind\"): \"5\\n\" is not a binding value: not a plain decimal number: it contains white "
              "space\n");
}

TEST(TableRows, AHeaderRowPastItsMostIsRefusedByEveryTask) {
    // One cell a comma, as a header may have thousands, in blocks as a file
    // is read: every task refuses it, check too, which writes nothing of it.
    // (The row's length is looked at where a cell starts, as the blocks
    // have brought it: four times the most is past it in any blocks.)
    const std::string text = std::string(4 * cli::HeaderMost, ',') + "bind\n1,2\n";
    std::vector<std::size_t> blocks;
    for (std::size_t at = 65536; at < text.size(); at += 65536) blocks.push_back(at);
    for (const cli::TableTask task : {cli::TableTask::Decode, cli::TableTask::Encode, cli::TableTask::Check}) {
        const Written w = Read(Table(task, "bind"), text, blocks);
        EXPECT_NE(w.Said.find("row 1 is longer than 65536 bytes"), std::string::npos) << static_cast<int>(task);
        EXPECT_TRUE(w.Out.empty()) << static_cast<int>(task);
    }
}
