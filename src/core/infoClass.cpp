#include "core/infoClass.h"

#include "platform/Date.h"

#include <QHashFunctions>

std::shared_ptr<infoClass> infoClass::duplicate() const
{
    auto copy = std::make_shared<infoClass>(*this);
    // Dates are shared references; the copy gets its own of the same moment.
    if (created)
        copy->created = std::make_shared<Date>(*created);
    if (modified)
        copy->modified = std::make_shared<Date>(*modified);
    return copy;
}

bool infoClass::countsAreCurrent(const QString &text) const
{
    if (text.size() != characterQuantity)
        return false;
    return textFingerprint == 0 || textFingerprint == fingerprintOf(text);
}

void infoClass::markCounted(const QString &text)
{
    characterQuantity = qint32(text.size());
    textFingerprint = fingerprintOf(text);
}

quint64 infoClass::fingerprintOf(const QString &text)
{
    // A fixed seed: the fingerprint must not change between two looks at the
    // same text in one run, whatever the process-wide hash seed is.
    constexpr size_t kSeed = 0x51a7c0de;
    const quint64 value = quint64(qHash(text, kSeed));
    return value == 0 ? 1 : value;
}
