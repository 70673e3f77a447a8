// The few things bindcalc-cli needs from its platform, in UTF-8 throughout.
// IoPosix.cpp and IoWin32.cpp each give these and the program's entry point,
// which turns the arguments into UTF-8 and calls Run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// All of Text to standard output; false if it could not all be written.
// Callers hand in whole lines only, so no character is ever cut in two (the
// Windows console takes each call's text as a unit).
bool WriteOut(std::string_view Text);
// Text to standard error, as far as it goes: there is nowhere to report a
// failure to report.
void WriteErr(std::string_view Text);
// Whether standard output is a terminal (on Windows, a console): someone is
// reading the answers as they come, so they are not to be held back.
bool OutIsTerminal();
// Up to Size bytes of standard input: the count read, 0 at its end, -1 on error.
std::ptrdiff_t ReadIn(char* Buffer, std::size_t Size);
// The system's reason why the last WriteOut or ReadIn failed, as the system
// words it ("No space left on device"), in the tool's language where the
// system has it.
std::string IoErrorReason();

// The program, given its arguments after its name; returns the exit code.
int Run(const std::vector<std::string>& Args);

}  // namespace cli
