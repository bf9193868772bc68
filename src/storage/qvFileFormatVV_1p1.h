#pragma once

#include "storage/qvFileFormatQVLight_1p0.h"

// The container document format 1.1, read for its sections alone: their
// selection and run-text lengths are 32-bit and they keep a scroll position.
// Every other reader of a container load does nothing here, or gives the
// defaults of a document that stores none.
class qvFileFormatVV_1p1 : public qvFileFormatQVLight_1p0
{
public:
    using qvFileFormatQVLight_1p0::saveSections;
    using qvFileFormatQVLight_1p0::saveVersion;

    void readSections(const NodeList &nodes) override;

    // The container's "section_texts" and "version.bin" ("mac 1.1").
    void saveSections();
    void saveVersion();
};
