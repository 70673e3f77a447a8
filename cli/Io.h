// The few things bindcalc-cli needs from its platform. IoPosix.cpp and
// IoWin32.cpp each give these and the program's entry point, which turns
// the arguments into UTF-8 and calls Run. Text is UTF-8 throughout; what it
// becomes on the way out is the caller's to choose (Output.h), from what
// PlainEncoding says the platform's own tools write.
#pragma once

#include "text/Encoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Stream { Out, Err };

// All of Bytes to the stream; false if they could not all be written. A
// terminal on Windows (a console) takes them as UTF-8 text, which it shows
// whatever its code page; a character cut in two between calls is joined.
bool Write(Stream Which, std::string_view Bytes);
// Whether the stream is a terminal (on Windows, a console): someone reads
// it as it comes, so nothing is to be held back.
bool IsTerminal(Stream Which);
// Whether standard output and standard error go to one terminal, pipe or
// file, where the order of what each writes shows.
bool SameDestination();
// What plain text (not a table, which keeps its own) is written in to
// Which, which is no terminal, unless an option says otherwise: what the
// platform's own tools write there. UTF-8 on Linux; on Windows the
// console's code page where it holds Chinese (936 and its kin: GB18030, whose
// bytes are GBK's for every character GBK has, and which has all the
// others), UTF-8 where it does not (437, 1252, ...) or is UTF-8.
text::Encoding PlainEncoding(Stream Which);
// Whether plain text written to Which ends its lines with CRLF: on Windows,
// in files and pipes, so that Notepad on XP reads them.
bool PlainCrLf(Stream Which);

// An input: standard input for "-", or the file of that name (UTF-8).
// Returns false if it cannot be opened; IoErrorReason says why.
class Input {
public:
    bool Open(const std::string& Name);
    // Up to Size bytes: the count read, 0 at the end, -1 on error.
    std::ptrdiff_t Read(char* Buffer, std::size_t Size);
    ~Input();

private:
    std::intptr_t handle_ = -1;  // the platform's: a file descriptor or a HANDLE
    bool own_ = false;        // a file opened here, closed here
    [[maybe_unused]] bool console_ = false;  // Windows: standard input is a console
};

// Whether a file (or folder) of that name (UTF-8) is there.
bool Exists(const std::string& Name);
// Whether A and B name one file, which is there.
bool SameFile(const std::string& A, const std::string& B);
// Standard output from now on the file Name, made anew or emptied; false if
// it cannot be, IoErrorReason saying why.
bool OutputTo(const std::string& Name);

// The system's reason why the last Write, Open or Read failed, as the
// system words it ("No space left on device"), in the tool's language
// where the system has it.
std::string IoErrorReason();

// The program, given its arguments after its name; returns the exit code.
int Run(const std::vector<std::string>& Args);

}  // namespace cli
