#pragma once

// Lets the palette refresh gather the statistics of the front document and
// title the statistics window after it.
void registerStatisticsHooks();
