// Colours and fonts as a design gives them, and the rules every back end
// reads them by: what each system colour is, an RGB colour's parts, and the
// pixel height of a font.
#pragma once

#include <cstdint>
#include <string>

// A colour: an RGB value, or (with the top byte 0xFF) a system colour by index,
// as the platform's colour constants are. These are the system colours a
// design may name (TReader::Color); another index comes only as a number.
using TColor = std::int32_t;
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);      // COLOR_WINDOW
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);  // COLOR_WINDOWTEXT
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);     // COLOR_BTNFACE

inline constexpr bool IsSystemColor(TColor Color) {
    return (static_cast<std::uint32_t>(Color) & 0xFF000000u) == 0xFF000000u;
}
// The system colour's index (COLOR_BTNFACE is 15), for a system colour only.
inline constexpr int SystemColorIndex(TColor Color) { return static_cast<int>(Color & 0xFF); }

// The parts of an RGB colour, which keeps red in its low byte: 0x00BBGGRR.
struct TRgb {
    int Red, Green, Blue;
};
inline constexpr TRgb ColorToRgb(TColor Color) {
    const auto c = static_cast<std::uint32_t>(Color);
    return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

// DEFAULT_CHARSET of the design; named apart from the Windows macro of that name.
inline constexpr int fcDefaultCharset = 1;

enum class TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
    static constexpr int DefaultHeight = -11;
    std::string Name = "Tahoma";
    int Height = DefaultHeight;  // negative: character height in pixels at the design's density
    TColor Color = clWindowText;
    int Charset = fcDefaultCharset;
    int Style = 0;     // TFontStyle bits
    bool Has(TFontStyle S) const { return (Style & static_cast<int>(S)) != 0; }
    // The character (em) height in pixels, for a platform whose font size is
    // that height: -11 gives 11. A positive Height is the whole line, leading
    // included, which such a platform takes as the em too (11 gives 11, a
    // pixel or two large) unless it can measure a line; 0 gives the default's 11.
    int EmHeight() const {
        const int height = Height < 0 ? -Height : Height;
        return height > 0 ? height : -DefaultHeight;
    }
};
