// The executable file itself: the resources the window relies on, and the PE
// image's shape (the hardening it claims, and that it needs no DLL besides
// Windows' own, so the one file runs anywhere).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/Program.h"
#include "tests/ui/WindowsXpFunctions.h"

using namespace uitest;

namespace {

// --- Resources, read as the loader sees them ------------------------------

struct Module {
    // Maps the program without running it or loading what it imports. H is null when the file
    // cannot be opened, and each test asserts on it first: FindResourceW with a null module would
    // search this test program's own resources instead.
    HMODULE H = LoadLibraryExW(WindowsPath(Opts().Exe).c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ~Module() {
        if (H) FreeLibrary(H);
    }
    // Copies the bytes out, so the string stays valid after the destructor unmaps the file. Empty
    // when there is no such resource.
    std::string Resource(LPCWSTR Name, LPCWSTR Type) const {
        HRSRC r = FindResourceW(H, Name, Type);
        if (!r) return {};
        const char* data = static_cast<const char*>(LockResource(LoadResource(H, r)));
        return std::string(data, SizeofResource(H, r));
    }
};

// A resource name is either a string or a small integer packed into the pointer, and only the
// first may be read as text. The id 1 is listed as "#1", MAINICON as it stands. Returning TRUE
// keeps the enumeration going.
BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR Name, LONG_PTR List) {
    auto& names = *reinterpret_cast<std::vector<std::wstring>*>(List);
    names.push_back(IS_INTRESOURCE(Name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(Name)) : Name);
    return TRUE;
}

std::vector<std::wstring> Names(HMODULE H, LPCWSTR Type) {
    std::vector<std::wstring> names;
    EnumResourceNamesW(H, Type, AddName, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

// The attributes of the first <Element ...> whose text holds Marker.
std::map<std::string, std::string> Attributes(const std::string& Xml, const std::string& Element,
                                              const std::string& Marker) {
    // A text search, not an XML parser: a tag runs from its "<" to the next ">", so it expects no
    // ">" inside an attribute value and no spaces around the equals signs.
    for (std::size_t at = Xml.find("<" + Element); at != std::string::npos; at = Xml.find("<" + Element, at + 1)) {
        const std::size_t end = Xml.find('>', at);
        const std::string tag = Xml.substr(at, end - at);
        if (tag.find(Marker) == std::string::npos) continue;
        std::map<std::string, std::string> out;
        // For <supportedOS Id="{x}"/ with Element supportedOS, i starts at 12, just past the
        // element's name. The equals sign is at 15, the name starts at 13 after the blank, and the
        // closing quote is at 20, so Id maps to the 3 characters from 17. The search goes on at
        // 21, finds no further equals sign and stops.
        for (std::size_t i = Element.size() + 1; i < tag.size();) {
            std::size_t eq = tag.find('=', i);
            if (eq == std::string::npos) break;
            std::size_t nameStart = tag.find_last_of(" \t\r\n", eq) + 1;
            const char quote = tag[eq + 1];
            std::size_t close = tag.find(quote, eq + 2);
            out[tag.substr(nameStart, eq - nameStart)] = tag.substr(eq + 2, close - eq - 2);
            i = close + 1;
        }
        return out;
    }
    return {};
}

TEST(Resources, ManifestAsksForCommonControlsSixAsInvokerDpiAwareForVistaTo11) {
    Module m;
    ASSERT_TRUE(m.H) << "cannot open " << Utf8(Opts().Exe) << " for its resources";
    EXPECT_EQ(Names(m.H, RT_MANIFEST), std::vector<std::wstring>{L"#1"}) << "one manifest, the process's own (id 1)";
    const std::string xml = m.Resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_FALSE(xml.empty());
    const std::map<std::string, std::string> controls = {
        {"type", "win32"},
        {"name", "Microsoft.Windows.Common-Controls"},
        {"version", "6.0.0.0"},
        {"processorArchitecture", "*"},
        {"publicKeyToken", "6595b64144ccf1df"},  // without it the dependency does not bind
        {"language", "*"},
    };
    // Whole maps are compared, so an additional attribute fails the test just as a missing or
    // different one does.
    EXPECT_EQ(Attributes(xml, "assemblyIdentity", "Microsoft.Windows.Common-Controls"), controls) << xml;
    const std::map<std::string, std::string> level = {{"level", "asInvoker"}, {"uiAccess", "false"}};
    EXPECT_EQ(Attributes(xml, "requestedExecutionLevel", "level"), level) << xml;

    // System DPI aware: Windows reports the real density, so the window's own
    // scaling runs, instead of the system stretching a 96 ppi bitmap.
    const std::size_t aware = xml.find("<dpiAware");
    ASSERT_NE(aware, std::string::npos) << xml;
    // The element's text lies between the end of its opening tag and the next "<". For a
    // per-monitor value such as "True/PM" that is "true/pm" after lowering the case, which fails
    // the comparison below.
    const std::size_t value = xml.find('>', aware) + 1;
    std::string flag = xml.substr(value, xml.find('<', value) - value);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(flag.begin(), flag.end(), flag.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(flag, "true");
    EXPECT_NE(xml.find("http://schemas.microsoft.com/SMI/2005/WindowsSettings", aware), std::string::npos);

    // Written for every Windows from Vista to 11, so none applies the
    // behaviour it keeps for older programs.
    std::set<std::string> ids;
    // Cutting the text at the element makes Attributes return this one and not the first in the
    // manifest. An element without an Id adds an empty string to the set, which then fails the
    // comparison; duplicates and order make no difference.
    for (std::size_t at = xml.find("<supportedOS"); at != std::string::npos; at = xml.find("<supportedOS", at + 1))
        ids.insert(Attributes(xml.substr(at), "supportedOS", "Id")["Id"]);
    const std::set<std::string> vistaTo11 = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    EXPECT_EQ(ids, vistaTo11);
}

#pragma pack(push, 2)
// One image's entry in an icon group. Packed to 2 bytes it takes 14: Bytes at offset 8, Id at 12.
// With default packing it would be padded to 16, and the size check below would refuse a group of
// one image, which is 6 + 14 = 20 bytes long.
struct GroupIconEntry {
    BYTE Width, Height, Colors, Reserved;
    WORD Planes, BitCount;
    DWORD Bytes;
    WORD Id;
};
#pragma pack(pop)

TEST(Resources, OneIconMainiconOf32By32At32Bits) {
    Module m;
    ASSERT_TRUE(m.H);
    EXPECT_EQ(Names(m.H, RT_GROUP_ICON), std::vector<std::wstring>{L"MAINICON"});
    const std::string group = m.Resource(L"MAINICON", RT_GROUP_ICON);
    ASSERT_GE(group.size(), 6u);
    WORD count = 0;
    // The group starts with three WORDs, the last of which, at offset 4, is the number of images.
    // The entries follow at offset 6.
    std::memcpy(&count, group.data() + 4, 2);
    ASSERT_EQ(count, 1) << "images in MAINICON";
    ASSERT_GE(group.size(), 6 + sizeof(GroupIconEntry));
    GroupIconEntry e{};
    std::memcpy(&e, group.data() + 6, sizeof e);
    EXPECT_EQ(e.Width, 32);
    EXPECT_EQ(e.Height, 32);
    EXPECT_EQ(e.BitCount, 32);
    // The image itself must say the same as its directory entry.
    const std::string image = m.Resource(MAKEINTRESOURCEW(e.Id), RT_ICON);
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    // A PNG file starts with the byte 0x89 and then the letters "PNG", hence the 3 characters from
    // index 1. The size check above guarantees that they exist.
    ASSERT_NE(image.substr(1, 3), "PNG") << "a PNG image; expected a 32 by 32 bitmap";
    BITMAPINFOHEADER bh{};
    std::memcpy(&bh, image.data(), sizeof bh);
    EXPECT_EQ(bh.biWidth, 32);
    EXPECT_EQ(bh.biHeight, 64) << "an icon bitmap is twice its height: image and mask";
    EXPECT_EQ(bh.biBitCount, 32);
}

// --- The PE image, read from the file -------------------------------------

struct Image {
    // The file as it lies on disk, not as the loader maps it, so an address taken from a header
    // must go through Offset before it is used as an index here.
    std::vector<unsigned char> Bytes;
    IMAGE_FILE_HEADER File{};
    IMAGE_OPTIONAL_HEADER32 Optional{};
    std::vector<IMAGE_SECTION_HEADER> Sections;
    // A function imported by number is listed as "#" and its ordinal.
    std::map<std::string, std::vector<std::string>> Imports;  // DLL, upper case -> names

    // A T that does not lie wholly inside the file comes back zeroed. Read depends on this: its
    // import loops stop at a zero entry, so a table cut short by the end of the file ends them
    // too. memcpy is used because a file offset need not be aligned for T.
    template <class T>
    T At(std::size_t Offset) const {
        T v{};
        if (Offset + sizeof(T) <= Bytes.size()) std::memcpy(&v, Bytes.data() + Offset, sizeof(T));
        return v;
    }
    std::string StringAt(std::size_t Offset) const {
        std::string s;
        while (Offset < Bytes.size() && Bytes[Offset]) s += static_cast<char>(Bytes[Offset++]);
        return s;
    }
    // Turns an address relative to the loaded image into a file offset. With a section at address
    // 0x3000 whose data starts at 0x1800 in the file, 0x3010 becomes 0x1810. An address outside
    // the sections gives the file's size, where At reads zeros and StringAt an empty string.
    std::size_t Offset(DWORD Rva) const {
        for (const auto& s : Sections)
            if (Rva >= s.VirtualAddress && Rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return Rva - s.VirtualAddress + s.PointerToRawData;
        return Bytes.size();
    }
};

// Reports failure only through an image without sections, whether the file cannot be opened or
// lacks the PE signature; the callers assert on Sections before they look at anything else.
Image Read(const std::wstring& Path) {
    Image img;
    HANDLE f = CreateFileW(Path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return img;
    img.Bytes.resize(GetFileSize(f, nullptr));
    DWORD got = 0;
    ReadFile(f, img.Bytes.data(), static_cast<DWORD>(img.Bytes.size()), &got, nullptr);
    CloseHandle(f);
    // Keeps only what was really read; after a failed read that is nothing, and the signature
    // check below returns the empty image.
    img.Bytes.resize(got);

    const auto pe = static_cast<std::size_t>(img.At<IMAGE_DOS_HEADER>(0).e_lfanew);
    if (img.At<DWORD>(pe) != IMAGE_NT_SIGNATURE) return img;
    img.File = img.At<IMAGE_FILE_HEADER>(pe + 4);
    img.Optional = img.At<IMAGE_OPTIONAL_HEADER32>(pe + 4 + sizeof(IMAGE_FILE_HEADER));
    // The section table follows the optional header, whose length is recorded in the file header.
    // With the signature at 0x80, the optional header is at 0x98, and a recorded size of 0xE0 puts
    // the table at 0x178.
    const std::size_t sections = pe + 4 + sizeof(IMAGE_FILE_HEADER) + img.File.SizeOfOptionalHeader;
    for (int i = 0; i < img.File.NumberOfSections; ++i)
        img.Sections.push_back(img.At<IMAGE_SECTION_HEADER>(sections + i * sizeof(IMAGE_SECTION_HEADER)));

    const auto& dir = img.Optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // Needs Sections filled in first, since Offset searches them. A directory of size 0 means no
    // imports; otherwise the list ends at a descriptor without a name.
    for (std::size_t d = img.Offset(dir.VirtualAddress); dir.Size; d += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto desc = img.At<IMAGE_IMPORT_DESCRIPTOR>(d);
        if (!desc.Name) break;
        std::string dll = img.StringAt(img.Offset(desc.Name));
        std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::toupper(c); });
        // Creates the DLL's entry even if no function follows, so the DLL is still checked. Two
        // descriptors for one DLL share a list.
        auto& names = img.Imports[dll];
        // Both tables name the functions on disk, but the loader overwrites the second with
        // addresses. Some linkers leave the first out, and then the second is read.
        const DWORD thunks = desc.OriginalFirstThunk ? desc.OriginalFirstThunk : desc.FirstThunk;
        for (std::size_t t = img.Offset(thunks);; t += 4) {
            const DWORD entry = img.At<DWORD>(t);
            if (!entry) break;
            // With the top bit set, the low 16 bits are an ordinal: 0x80000011 becomes "#17".
            // Otherwise the entry is the address of a 2-byte hint followed by the name, hence the
            // + 2.
            names.push_back(entry & IMAGE_ORDINAL_FLAG32 ? "#" + std::to_string(entry & 0xFFFF)
                                                         : img.StringAt(img.Offset(entry) + 2));
        }
    }
    return img;
}

TEST(Image, StrippedHardenedGuiPe32ImportingOnlyWindowsDlls) {
    const Image img = Read(WindowsPath(Opts().Exe));
    ASSERT_FALSE(img.Sections.empty()) << "not a PE image: " << Utf8(Opts().Exe);

    std::printf("bindcalc.exe: %zu bytes\n", img.Bytes.size());
    std::printf("DllCharacteristics: 0x%04X\n", img.Optional.DllCharacteristics);
    for (const auto& [dll, names] : img.Imports) {
        std::printf("imports %s (%zu):", dll.c_str(), names.size());
        for (const auto& n : names) std::printf(" %s", n.c_str());
        std::printf("\n");
    }

    EXPECT_EQ(img.File.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(img.Optional.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC) << "PE32";
    EXPECT_EQ(img.Optional.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI) << "a console would open with the window";

    // ASLR, DEP, and no SEH handlers to hijack; ASLR needs the relocations kept.
    for (WORD bit : {IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE, IMAGE_DLLCHARACTERISTICS_NX_COMPAT,
                     IMAGE_DLLCHARACTERISTICS_NO_SEH})
        EXPECT_EQ(img.Optional.DllCharacteristics & bit, bit) << "DllCharacteristics lacks 0x" << std::hex << bit;
    EXPECT_EQ(img.File.Characteristics & IMAGE_FILE_RELOCS_STRIPPED, 0);
    // A section name fills 8 bytes and has no terminating zero when it uses them all, so both the
    // comparison and the message below are bounded to 8.
    EXPECT_TRUE(std::any_of(img.Sections.begin(), img.Sections.end(),
                            [](const auto& s) { return std::strncmp(reinterpret_cast<const char*>(s.Name), ".reloc", 8) == 0; }))
        << "no .reloc section";
    EXPECT_GT(img.Optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u);
    for (const auto& s : img.Sections) {
        const DWORD wx = IMAGE_SCN_MEM_WRITE | IMAGE_SCN_MEM_EXECUTE;
        EXPECT_NE(s.Characteristics & wx, wx) << "section " << std::string(reinterpret_cast<const char*>(s.Name), 8)
                                              << " is writable and executable";
    }
    EXPECT_EQ(img.File.PointerToSymbolTable, 0u) << "not stripped";
    EXPECT_EQ(img.File.NumberOfSymbols, 0u) << "not stripped";

    // Windows' own DLLs only: a MinGW runtime DLL (libstdc++, libgcc,
    // libwinpthread) would be missing on a user's machine.
    const std::set<std::string> windows = {"KERNEL32.DLL", "USER32.DLL",   "GDI32.DLL",  "COMCTL32.DLL",
                                           "MSVCRT.DLL",   "ADVAPI32.DLL", "SHELL32.DLL", "UXTHEME.DLL",
                                           "OLE32.DLL",    "COMDLG32.DLL"};
    for (const auto& [dll, names] : img.Imports) EXPECT_TRUE(windows.count(dll)) << dll << " is not a Windows DLL";
}

// --- Windows XP SP3 and up ------------------------------------------------

struct ExeCase {
    const char* Name;
    // Which option holds the path, not the path itself: GoogleTest expands the cases in
    // InitGoogleTest, before main has read the command line, so the test looks the path up when it
    // runs.
    std::wstring Options::*Path;
};
void PrintTo(const ExeCase& c, std::ostream* os) { *os << c.Name; }

class OldestWindows : public ::testing::TestWithParam<ExeCase> {};

// Every function the program imports must exist on XP SP3, or the program
// does not start there at all; and the PE header must admit XP (5.1), since
// the loader refuses an image whose subsystem version is above its own.
TEST_P(OldestWindows, ImportsOnlyWhatXpHasAndSaysSoInItsHeader) {
    const ExeCase& c = GetParam();
    const std::wstring path = Opts().*c.Path;
    if (path.empty()) GTEST_SKIP() << "no path given for " << c.Name;
    const Image img = Read(WindowsPath(path));
    ASSERT_FALSE(img.Sections.empty()) << "not a PE image: " << Utf8(path);

    std::printf("%s: OS version %u.%u, subsystem version %u.%u\n", c.Name, img.Optional.MajorOperatingSystemVersion,
                img.Optional.MinorOperatingSystemVersion, img.Optional.MajorSubsystemVersion,
                img.Optional.MinorSubsystemVersion);
    EXPECT_EQ(img.Optional.MajorOperatingSystemVersion, 5);
    EXPECT_EQ(img.Optional.MinorOperatingSystemVersion, 1);
    EXPECT_EQ(img.Optional.MajorSubsystemVersion, 5);
    EXPECT_EQ(img.Optional.MinorSubsystemVersion, 1);
    // Delay-loaded functions have a directory of their own, which Read does not walk; they would
    // escape the check below, so there must be none.
    EXPECT_EQ(img.Optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].Size, 0u) << "delay-loaded imports";

    // Looked up by exact spelling of DLL and function, so a table entry needs its DLL in upper
    // case as Read gives it.
    std::map<std::pair<std::string, std::string>, const char*> known;
    for (const auto& f : kWindowsXpFunctions) known[{f.Dll, f.Name}] = f.Since;
    for (const auto& [dll, names] : img.Imports) {
        std::printf("  %s:", dll.c_str());
        for (const auto& n : names) {
            auto it = known.find({dll, n});
            std::printf(" %s (%s)", n.c_str(), it == known.end() ? "NOT ON XP" : it->second);
            EXPECT_NE(it, known.end()) << c.Name << " imports " << dll << "!" << n
                                       << ", which is not known to exist on Windows XP SP3: look it up with "
                                          "GetProcAddress, or, where XP has it, add it to tests/ui/WindowsXpFunctions.h";
        }
        std::printf("\n");
    }
}

// The names go by position in Values, so a reordering must change the lambda too. The file names
// cannot serve, since GoogleTest allows no dots or hyphens in a test's name.
INSTANTIATE_TEST_SUITE_P(Programs, OldestWindows,
                         ::testing::Values(ExeCase{"bindcalc.exe", &Options::Exe},
                                           ExeCase{"bindcalc-cli.exe", &Options::Cli}),
                         [](const auto& Info) { return Info.index == 0 ? std::string("Window") : std::string("Cli"); });

}  // namespace
