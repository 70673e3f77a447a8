// The font rule the back ends read a design's font by.
#include <gtest/gtest.h>

#include "forms/Graphics.h"

// The em height a platform sizes the font by, for each kind of Height.
TEST(Font, EmHeightIsTheCharacterHeightInPixels) {
    const struct {
        int Height;
        int Em;
    } cases[] = {
        {-11, 11},  // the design's Tahoma 8 pt: a character 11 pixels high
        {-1, 1},    // the smallest character height
        {-17, 17},  // Tahoma 8 pt at 144 ppi, as a scaled design gives it
        {11, 11},   // a whole line of 11, taken as the em where nothing measures it
        {1, 1},     // the smallest line
        {0, 11},    // no height: the default's character height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Height);
        TFont font;
        font.Height = c.Height;
        EXPECT_EQ(font.EmHeight(), c.Em);
    }
}
