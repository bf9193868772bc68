#pragma once

#include "platform/Color.h"

#include <memory>
#include <QString>
#include <QtGlobal>

class Date;

// A section's information record. The five counts are the section's
// statistics cache and the only fields the system reads or stores; the others
// travel with the record and nothing acts on them.
class infoClass
{
public:
    QString description;
    QString version;
    QString label;
    Color theColor;
    QString author;
    std::shared_ptr<Date> created;
    std::shared_ptr<Date> modified;
    qint32 keystrokes = 0;
    qint32 timeEditing = 0;
    qint32 wordQuantity = 0;
    qint32 paragraphQuantity = 0;
    qint32 TotalTimeEditing = 0;
    qint32 wordAverage = 0;
    qint32 sentenceQuantity = 0;
    qint32 pageQuantity = 0;
    // Length of the section's text when the counts were made.
    qint32 characterQuantity = 0;
    // Fingerprint of the counted text, 0 while unknown. The length alone
    // misses an edit that keeps it (a typo fixed, a word swapped for one as
    // long), and the counts would go on standing for text that is no longer
    // there. The fingerprint lives only in memory: documents keep storing the
    // five counts, and counts read from a file are trusted while the length
    // agrees until they are made again here.
    quint64 textFingerprint = 0;

    // A copy that shares nothing mutable with this record.
    std::shared_ptr<infoClass> duplicate() const;

    // Whether the cached counts still describe text.
    bool countsAreCurrent(const QString &text) const;
    // Records that the counts were just made from text.
    void markCounted(const QString &text);
    // Never 0, so 0 can mean "unknown".
    static quint64 fingerprintOf(const QString &text);
};
