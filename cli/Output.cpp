/*
 * Turns UTF-8 text into a stream's bytes: unchanged for a terminal or for UTF-8 with LF, otherwise
 * converted piece by piece through encoded_.
 */
#include "cli/Output.h"

namespace cli {

namespace {
constexpr std::size_t Block = std::size_t{64} * 1024;
}

void Output::Send(std::string_view Utf8) {
    if (failed_ || Utf8.empty()) return;
    encoded_.clear();
    if (!started_) {
        started_ = true;
        if (!terminal_ && form_.Mark) encoded_.assign(text::MarkOf(form_.Code));
    }
    if (terminal_ || (form_.Code == text::Encoding::Utf8 && !crLf_)) {
        // encoded_ holds at most the mark here, so the text itself goes out without a copy.
        failed_ = (!encoded_.empty() && !cli::Write(stream_, encoded_)) || (!Utf8.empty() && !cli::Write(stream_, Utf8));
        return;
    }
    // In pieces of whole characters, so that a large text is not held twice over.
    do {
        // A three-byte character starting at byte 65535 would be cut at 65536; its two
        // continuation bytes take piece to 65538.
        std::size_t piece = Utf8.size() < Block ? Utf8.size() : Block;
        while (piece < Utf8.size() && (static_cast<unsigned char>(Utf8[piece]) & 0xC0) == 0x80) ++piece;
        std::string_view part = Utf8.substr(0, piece);
        Utf8.remove_prefix(piece);
        if (crLf_) {
            std::string lines;
            for (std::size_t nl; (nl = part.find('\n')) != std::string_view::npos; part.remove_prefix(nl + 1)) {
                lines.append(part.substr(0, nl));
                lines += "\r\n";
            }
            lines.append(part);
            text::AppendEncoded(encoded_, lines, form_.Code);
        } else {
            text::AppendEncoded(encoded_, part, form_.Code);
        }
        if (!encoded_.empty() && !cli::Write(stream_, encoded_)) {
            failed_ = true;
            return;
        }
        // The next piece is appended, so without this the mark and the bytes already written would
        // go out again.
        encoded_.clear();
    } while (!Utf8.empty());
}

}  // namespace cli
