#pragma once

#include <QString>

class Graphics;

// Drawing that the framework's Graphics offers beyond single lines.

// Text wrapped at word breaks into lines no wider than wrapWidth, the first
// baseline at baselineY and each next one a line height lower; CR starts a
// new line. A word wider than wrapWidth stands alone on its line, whole.
void DrawWrappedString(Graphics &g, const QString &text, int x, int baselineY, int wrapWidth);

// The desktop's caution icon, 32 pixels square, its top left at (x, y).
void DrawCautionIcon(Graphics &g, int x, int y);
