#pragma once

// Print margins in points.
struct MarginClass
{
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};
