#pragma once

class Graphics;

// Rectangles with rounded corners in the graphics' colour, the corners
// ovals of ovalWidth by ovalHeight, smoothed at their edges.
void FillRoundRect(Graphics &g, int x, int y, int width, int height, int ovalWidth, int ovalHeight);
// The outline, one pixel wide, inside the rectangle.
void DrawRoundRect(Graphics &g, int x, int y, int width, int height, int ovalWidth, int ovalHeight);
