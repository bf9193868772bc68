#pragma once

// The looks of the six section buttons (normal, pressed, greyed) and the
// shared small icons, made once at start-up so painting a button only draws a
// prepared picture. Fills the icon pictures of GlobalsModule; false, with
// nothing made, when the program has no resource file.
bool makeSectionButtonIcons();
