#pragma once

#include "platform/StyledText.h"

#include <QString>
#include <vector>

// A code of the text and what stands in its place.
struct Replacement
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString text;
};

// styled with each replacement (in order, not overlapping) made in the
// style of the first character it replaces; every other character keeps
// its run.
StyledText replaceSpans(const StyledText &styled, const std::vector<Replacement> &replacements);
