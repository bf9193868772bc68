#pragma once

#include "platform/RuntimeException.h"

#include <QHash>
#include <QList>
#include <QVariant>

class KeyNotFoundException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    QString ClassName() const override { return QStringLiteral("KeyNotFoundException"); }
};

// Values by key, in the order the keys were first added, with O(1) access by
// key and by position (0-based). Text keys compare without regard to letter
// case, so "BTW" and "btw" are one key and its first spelling stays; numbers
// compare by value (1 and 1.0 are one key), colours by their RGB value.
// Replacing a value keeps its key's position; removing a key closes the gap.
class Dictionary
{
public:
    int Count() const { return int(m_entries.size()); }
    bool HasKey(const QVariant &key) const;

    // Throws KeyNotFoundException for a key that is not there.
    QVariant Value(const QVariant &key) const;
    void setValue(const QVariant &key, const QVariant &value);
    QVariant Lookup(const QVariant &key, const QVariant &defaultValue) const;
    // Throws KeyNotFoundException for a key that is not there.
    void Remove(const QVariant &key);
    void Clear();

    // By position; OutOfBoundsException outside 0 ... Count - 1.
    QVariant Key(int index) const;
    QVariant ValueAt(int index) const;
    QVariantList Keys() const;
    QVariantList Values() const;

private:
    // What makes two keys the same key.
    struct Identity
    {
        int kind = 0;
        qint64 number = 0;
        double real = 0;
        QString text;
        friend bool operator==(const Identity &, const Identity &) = default;
    };
    friend size_t qHash(const Identity &identity, size_t seed) noexcept;
    static Identity identityOf(const QVariant &key);
    struct Entry
    {
        QVariant key;
        QVariant value;
    };
    void checkIndex(int index) const;

    QList<Entry> m_entries;
    QHash<Identity, qsizetype> m_index;
};
